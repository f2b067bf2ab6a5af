#!/usr/bin/env python3
"""The mailbox service played for tests, the demo and the benchmark.

It speaks the suite's mailbox protocol (docs/mailbox-protocol.md) over HTTPS on 127.0.0.1,
with a certificate of a throw-away certificate authority made at start. Its whole state is
a folder, so that a test, the demo or a second process can prepare and inspect it:

    <root>/ca.pem                      the authority the clients are told to trust
    <root>/faults.json                 fault switches, read at every request
    <root>/caixas/<id>/senha           "<salt>$<sha256 of salt + password>"
    <root>/caixas/<id>/itens/<n>.dat   a waiting item and <n>.json its metadata
    <root>/caixas/<id>/envios/<u>.part an upload in progress and <u>.json its metadata
    <root>/caixas/<id>/entregues/<u>.json   one record per delivered upload id
    <root>/caixas/<id>/retiradas/<n>.json   pick-up notices of files this mailbox sent
    <root>/caixas/<id>/recebidos/<u>   the bytes of each upload delivered (for inspection)
    <root>/sessoes.txt                 "ID;CLIENT" for every session opened (for inspection)

Beside it, on a plain-HTTP port of its own, it plays the service's web server for the
scheduler's web checks:

    /lib/TemArqsCxPostal.php?terminal=ID&antecach=...   "OK <number of items waiting for ID>"
    /lib/versaomervan.php?terminal=ID&versaomervan=V&versaosched=S&antecach=...
                                   "OK"; appends "ID;V;S" to <root>/versoes.txt

Commands:
    serve ROOT                     listen; the first line printed is the port, a blank and
                                   the web server's port
    add-mailbox ROOT ID PASSWORD
    deliver ROOT TO FROM NAME FILE [DESCRIPTION] [SENT yyyy-mm-dd hh:mm:ss]
    notice ROOT TO PARTNER REFERENCE NAME [TIME yyyy-mm-dd hh:mm:ss]
    fault ROOT [key=value ...]     replace the fault switches (none: clear them)
                                   drop_after=N   close the connection once N body bytes
                                                  have moved (then the switch clears) and
                                   down_seconds=S drop every request for S seconds (1;
                                                  clearing the switches ends it at once)
                                   throttle=B     at most B body bytes per second
                                   stall_after=N  after N body bytes go silent for
                                   stall_seconds=S (default 3600; the switch clears);
                                                  <root>/stalled is written as it begins
                                   refuse=OP      answer OP with "115 Operacao recusada"
                                   drop=OP        close the connection unanswered at
                                                  every OP request
                                   corrupt=1      flip a byte of the next chunk that
                                                  baixar sends (then the switch clears)
                                   lie_sha256=1   listar announces a wrong SHA-256 for
                                                  every item
"""

import hashlib
import http.server
import json
import os
import secrets
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from datetime import datetime

LOCK = threading.Lock()
SESSIONS = {}


def now_text():
    return datetime.now().strftime("%Y-%m-%d %H:%M:%S")


def write_json(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(value, f)
    os.replace(tmp, path)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def box(root, mailbox):
    return os.path.join(root, "caixas", mailbox)


def safe_id(text):
    return bool(text) and len(text) <= 128 and all(c in "0123456789abcdefABCDEF-_" for c in text)


def next_number(folder):
    os.makedirs(folder, exist_ok=True)
    numbers = [int(n.split(".")[0]) for n in os.listdir(folder) if n.split(".")[0].isdigit()]
    return str(max(numbers, default=0) + 1)


def add_mailbox(root, mailbox, password):
    b = box(root, mailbox)
    for sub in ("itens", "envios", "entregues", "retiradas", "recebidos"):
        os.makedirs(os.path.join(b, sub), exist_ok=True)
    salt = secrets.token_hex(8)
    digest = hashlib.sha256((salt + password).encode("utf-8")).hexdigest()
    with open(os.path.join(b, "senha"), "w") as f:
        f.write(salt + "$" + digest)


def deliver(root, to, sender, name, data, description="", sent=None):
    folder = os.path.join(box(root, to), "itens")
    with LOCK:
        n = next_number(folder)
        with open(os.path.join(folder, n + ".dat"), "wb") as f:
            f.write(data)
        write_json(os.path.join(folder, n + ".json"), {
            "de": sender, "enviado": sent or now_text(), "nome": name, "descricao": description,
            "tamanho": len(data), "sha256": hashlib.sha256(data).hexdigest()})
    return n


def deliver_file(root, to, sender, name, path, description="", sent=None):
    """Like deliver, but copies a file in pieces (a large item never sits in memory)."""
    folder = os.path.join(box(root, to), "itens")
    with LOCK:
        n = next_number(folder)
        digest, size = hashlib.sha256(), 0
        with open(path, "rb") as src, open(os.path.join(folder, n + ".dat"), "wb") as dst:
            while True:
                piece = src.read(1 << 20)
                if not piece:
                    break
                digest.update(piece)
                size += len(piece)
                dst.write(piece)
        write_json(os.path.join(folder, n + ".json"), {
            "de": sender, "enviado": sent or now_text(), "nome": name, "descricao": description,
            "tamanho": size, "sha256": digest.hexdigest()})
    return n


def add_notice(root, to, partner, reference, name, when=None):
    folder = os.path.join(box(root, to), "retiradas")
    with LOCK:
        n = next_number(folder)
        write_json(os.path.join(folder, n + ".json"),
                   {"parceiro": partner, "quando": when or now_text(), "referencia": reference, "nome": name})
    return n


def read_faults(root):
    try:
        return read_json(os.path.join(root, "faults.json"))
    except (OSError, ValueError):
        return {}


def clear_fault(root, key):
    with LOCK:
        faults = read_faults(root)
        if key in faults:
            del faults[key]
            write_json(os.path.join(root, "faults.json"), faults)


class Dropped(Exception):
    pass


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "MailboxDouble/1"

    def log_message(self, fmt, *args):
        pass

    def setup(self):
        super().setup()
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # ---- body bytes under the fault switches -------------------------------------------
    def pace(self, count):
        root = self.server.root
        faults = self.faults
        if faults != self.server.faults_seen:  # new switches count from their setting
            self.server.faults_seen = faults
            self.server.moved = 0
        moved = self.server.moved = self.server.moved + count
        if "drop_after" in faults and moved >= int(faults["drop_after"]):
            # Down for a while, so that a client's quiet retry of the request fails too; kept
            # with the switches, so that clearing them brings the service back at once.
            with LOCK:
                now = read_faults(root)
                now.pop("drop_after", None)
                now["down_until"] = time.time() + float(faults.get("down_seconds", 1))
                write_json(os.path.join(root, "faults.json"), now)
            self.server.faults_seen = self.faults = read_faults(root)
            self.server.moved = 0
            raise Dropped()
        if "stall_after" in faults and moved >= int(faults["stall_after"]):
            clear_fault(root, "stall_after")
            self.server.faults_seen = self.faults = read_faults(root)
            self.server.moved = 0
            with open(os.path.join(root, "stalled"), "w"):
                pass
            time.sleep(float(faults.get("stall_seconds", 3600)))
            raise Dropped()
        if "throttle" in faults:
            time.sleep(count / max(1.0, float(faults["throttle"])))

    def piece_size(self):
        faults = self.faults
        if "throttle" in faults:
            return max(1, min(1 << 16, int(float(faults["throttle"]) / 10)))
        if "drop_after" in faults or "stall_after" in faults:
            return 4096
        return 1 << 20

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        parts, left = [], length
        while left > 0:
            piece = self.rfile.read(min(left, self.piece_size()))
            if not piece:
                raise Dropped()
            parts.append(piece)
            left -= len(piece)
            self.pace(len(piece))
        return b"".join(parts)

    def answer(self, text, data=b""):
        body = text.encode("utf-8")
        head = body + (b"\n" if data else b"")
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream" if data else "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(head) + len(data)))
        self.end_headers()
        self.wfile.write(head)
        view, done = memoryview(data), 0
        while done < len(data):
            piece = view[done:done + self.piece_size()]
            self.wfile.write(piece)
            done += len(piece)
            self.pace(len(piece))

    # ---- requests -----------------------------------------------------------------------
    def do_GET(self):
        self.handle_operation()

    def do_POST(self):
        self.handle_operation()

    faults = {}

    def handle_operation(self):
        try:
            faults = self.faults = read_faults(self.server.root)
            if time.time() < float(faults.get("down_until", 0)):
                raise Dropped()
            url = urllib.parse.urlsplit(self.path)
            query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
            operation = query.get("operacao", "")
            if faults.get("drop") == operation:
                raise Dropped()
            if faults.get("refuse") == operation:
                self.read_body()
                return self.answer("115 Operacao recusada pelo servidor")
            method = getattr(self, "op_" + operation, None)
            if method is None:
                self.read_body()
                return self.answer("104 Operacao desconhecida")
            if operation != "abrir":
                token = self.headers.get("X-Sessao", "")
                with LOCK:
                    mailbox = SESSIONS.get(token)
                if mailbox is None:
                    self.read_body()
                    return self.answer("102 Sessao invalida")
                query["_caixa"] = mailbox
                query["_token"] = token
            method(query)
        except Dropped:
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        except (ConnectionError, ssl.SSLError, BrokenPipeError):
            self.close_connection = True

    def op_abrir(self, query):
        if self.command != "POST":
            self.read_body()
            return self.answer("104 abrir pede POST")
        form = dict(urllib.parse.parse_qsl(self.read_body().decode("utf-8", "replace")))
        mailbox, password = form.get("caixa", ""), form.get("senha", "")
        if not mailbox.isalnum():
            return self.answer("101 Caixa postal ou senha invalida")
        try:
            with open(os.path.join(box(self.server.root, mailbox), "senha")) as f:
                salt, digest = f.read().strip().split("$", 1)
        except (OSError, ValueError):
            return self.answer("101 Caixa postal ou senha invalida")
        if hashlib.sha256((salt + password).encode("utf-8")).hexdigest() != digest:
            return self.answer("101 Caixa postal ou senha invalida")
        token = secrets.token_hex(16)
        with LOCK:
            SESSIONS[token] = mailbox
            with open(os.path.join(self.server.root, "sessoes.txt"), "a") as f:
                f.write(mailbox + ";" + form.get("cliente", "") + "\n")
        self.answer("000 " + token)

    def op_fechar(self, query):
        self.read_body()
        with LOCK:
            SESSIONS.pop(query["_token"], None)
        self.answer("000")

    def upload_paths(self, query):
        b = box(self.server.root, query["_caixa"])
        u = query.get("id", "")
        return (os.path.join(b, "envios", u + ".part"), os.path.join(b, "envios", u + ".json"),
                os.path.join(b, "entregues", u + ".json"), os.path.join(b, "recebidos", u))

    def delivered_text(self, record):
        lines = ["000 %d ENTREGUE" % record["total"]]
        lines += ["%s %s" % (d, r) for d, r in record["destinos"]]
        return "\n".join(lines)

    def op_estado(self, query):
        self.read_body()
        if not safe_id(query.get("id", "")):
            return self.answer("104 Identificador invalido")
        part, _, done, _ = self.upload_paths(query)
        if os.path.exists(done):
            return self.answer(self.delivered_text(read_json(done)))
        held = os.path.getsize(part) if os.path.exists(part) else 0
        self.answer("000 %d" % held)

    def op_enviar(self, query):
        chunk = self.read_body()
        if not safe_id(query.get("id", "")):
            return self.answer("104 Identificador invalido")
        part, meta, done, kept = self.upload_paths(query)
        with LOCK:
            if os.path.exists(done):
                return self.answer(self.delivered_text(read_json(done)))
            held = os.path.getsize(part) if os.path.exists(part) else 0
            try:
                offset, size, total = int(query["inicio"]), int(query["tamanho"]), int(query["total"])
            except (KeyError, ValueError):
                return self.answer("104 Pedido invalido")
            if offset != held:
                return self.answer("106 %d Deslocamento fora de ordem" % held)
            if len(chunk) != size or hashlib.sha256(chunk).hexdigest() != query.get("bloco_sha256", ""):
                return self.answer("105 Bloco com soma de verificacao errada")
            if held + size > total:
                return self.answer("104 Bloco alem do tamanho do arquivo")
            with open(part, "ab") as f:
                f.write(chunk)
            held += size
            if not os.path.exists(meta):
                write_json(meta, {k: query.get(k, "") for k in ("nome", "para", "assunto", "sha256", "total")})
            if held < total:
                return self.answer("000 %d" % held)
            digest = hashlib.sha256()
            with open(part, "rb") as f:
                for piece in iter(lambda: f.read(1 << 20), b""):
                    digest.update(piece)
            if digest.hexdigest() != query.get("sha256", ""):
                os.remove(part)
                return self.answer("105 Arquivo com soma de verificacao errada")
        results = []
        for dest in [d.strip() for d in query.get("para", "").split(",") if d.strip()]:
            if dest.isalnum() and os.path.exists(os.path.join(box(self.server.root, dest), "senha")):
                deliver_file(self.server.root, dest, query["_caixa"], query.get("nome", ""), part,
                             query.get("assunto", ""))
                results.append((dest, "OK"))
            else:
                results.append((dest, "DESCONHECIDO"))
        record = {"total": total, "destinos": results, "nome": query.get("nome", ""),
                  "assunto": query.get("assunto", "")}
        with LOCK:
            os.replace(part, kept)
            write_json(done, record)
            if os.path.exists(meta):
                os.remove(meta)
        self.answer(self.delivered_text(record))

    def op_listar(self, query):
        self.read_body()
        folder = os.path.join(box(self.server.root, query["_caixa"]), "itens")
        lines = []
        names = sorted((n for n in os.listdir(folder) if n.endswith(".json")), key=lambda n: int(n.split(".")[0]))
        for n in names:
            m = read_json(os.path.join(folder, n))
            if self.faults.get("lie_sha256"):
                m["sha256"] = hashlib.sha256(m["sha256"].encode("ascii")).hexdigest()
            lines.append("\t".join([n.split(".")[0], m["de"], m["enviado"], str(m["tamanho"]), m["sha256"],
                                    urllib.parse.quote(m["nome"], safe=""),
                                    urllib.parse.quote(m["descricao"], safe="")]))
        self.answer("\n".join(["000 %d" % len(lines)] + lines))

    def op_baixar(self, query):
        self.read_body()
        item = query.get("id", "")
        path = os.path.join(box(self.server.root, query["_caixa"]), "itens", item + ".dat")
        if not item.isdigit() or not os.path.exists(path):
            return self.answer("103 Item desconhecido")
        try:
            start, size = int(query.get("inicio", "0")), int(query.get("tamanho", "0"))
        except ValueError:
            return self.answer("104 Pedido invalido")
        with open(path, "rb") as f:
            f.seek(start)
            data = f.read(max(0, size))
        if data and self.faults.get("corrupt"):
            clear_fault(self.server.root, "corrupt")
            data = bytes([data[0] ^ 0xFF]) + data[1:]
        self.answer("000 %d" % len(data), data if data else b"")

    def op_confirmar(self, query):
        self.read_body()
        item = query.get("id", "")
        folder = os.path.join(box(self.server.root, query["_caixa"]), "itens")
        meta = os.path.join(folder, item + ".json")
        if not item.isdigit() or not os.path.exists(meta):
            return self.answer("103 Item desconhecido")
        m = read_json(meta)
        os.remove(os.path.join(folder, item + ".dat"))
        os.remove(meta)
        if m["de"].isalnum() and os.path.exists(os.path.join(box(self.server.root, m["de"]), "senha")):
            add_notice(self.server.root, m["de"], query["_caixa"], m["descricao"], m["nome"])
        self.answer("000")

    def op_retiradas(self, query):
        self.read_body()
        folder = os.path.join(box(self.server.root, query["_caixa"]), "retiradas")
        lines = []
        for n in sorted((n for n in os.listdir(folder) if n.endswith(".json")), key=lambda n: int(n.split(".")[0])):
            m = read_json(os.path.join(folder, n))
            lines.append("\t".join([n.split(".")[0], m["parceiro"], m["quando"],
                                    urllib.parse.quote(m["nome"], safe=""),
                                    urllib.parse.quote(m["referencia"], safe="")]))
        self.answer("\n".join(["000 %d" % len(lines)] + lines))

    def op_confirmar_retirada(self, query):
        self.read_body()
        item = query.get("id", "")
        path = os.path.join(box(self.server.root, query["_caixa"]), "retiradas", item + ".json")
        if not item.isdigit() or not os.path.exists(path):
            return self.answer("103 Aviso desconhecido")
        os.remove(path)
        self.answer("000")


def make_certificates(root):
    ca_key, ca, key, csr, cert = (os.path.join(root, n) for n in ("ca.key", "ca.pem", "server.key", "server.csr", "server.pem"))
    if os.path.exists(cert):
        return cert, key
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"]
    subprocess.run(["openssl", "req", "-x509", *ec, "-nodes", "-days", "2",
                    "-subj", "/CN=Mailbox double test CA", "-keyout", ca_key, "-out", ca], **quiet)
    subprocess.run(["openssl", "req", *ec, "-nodes", "-subj", "/CN=127.0.0.1",
                    "-keyout", key, "-out", csr], **quiet)
    ext = os.path.join(root, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n")
    subprocess.run(["openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
                    "-days", "2", "-extfile", ext, "-out", cert], **quiet)
    return cert, key


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


class WebHandler(http.server.BaseHTTPRequestHandler):
    """The service's web server: the two checks of the scheduler."""
    protocol_version = "HTTP/1.1"
    server_version = "MailboxDoubleWeb/1"

    def log_message(self, fmt, *args):
        pass

    def reply(self, status, text):
        body = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        root = self.server.root
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        terminal = query.get("terminal", "")
        if url.path == "/lib/TemArqsCxPostal.php":
            folder = os.path.join(box(root, terminal), "itens") if safe_id(terminal) else ""
            count = 0
            if folder and os.path.isdir(folder):
                count = sum(1 for n in os.listdir(folder) if n.endswith(".dat"))
            return self.reply(200, "OK %d" % count)
        if url.path == "/lib/versaomervan.php":
            line = ";".join([terminal, query.get("versaomervan", ""), query.get("versaosched", "")])
            with LOCK:
                with open(os.path.join(root, "versoes.txt"), "a", encoding="utf-8") as f:
                    f.write(line + "\n")
            return self.reply(200, "OK")
        return self.reply(404, "<html><body>404 Not Found</body></html>")


def serve(root):
    os.makedirs(os.path.join(root, "caixas"), exist_ok=True)
    cert, key = make_certificates(root)
    server = Server(("127.0.0.1", 0), Handler)
    server.root = root
    server.moved = 0
    server.faults_seen = {}
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    web = Server(("127.0.0.1", 0), WebHandler)
    web.root = root
    threading.Thread(target=web.serve_forever, daemon=True).start()
    print(server.server_address[1], web.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    command, root = argv[1], argv[2]
    rest = argv[3:]
    if command == "serve":
        serve(root)
    elif command == "add-mailbox":
        add_mailbox(root, rest[0], rest[1])
    elif command == "deliver":
        to, sender, name, path = rest[:4]
        print(deliver_file(root, to, sender, name, path, rest[4] if len(rest) > 4 else "",
                           rest[5] if len(rest) > 5 else None))
    elif command == "notice":
        to, partner, reference, name = rest[:4]
        print(add_notice(root, to, partner, reference, name, rest[4] if len(rest) > 4 else None))
    elif command == "fault":
        faults = dict(kv.split("=", 1) for kv in rest)
        write_json(os.path.join(root, "faults.json"), faults)
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
