"""The connection program's benchmark (see run)."""
import hashlib
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

JEX, DOUBLE, MEGABYTES = sys.argv[1], sys.argv[2], int(sys.argv[3])
CHUNK = int(os.environ.get("JEX_BENCH_CHUNK", str(4 << 20)))
US, PARTNER, PASSWORD = "40001234", "40005678", "senha-bench"


def timed(args, **kw):
    """Wall time and peak resident memory (KiB) of one child."""
    start = time.monotonic()
    child = subprocess.Popen(args, **kw)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit("%s failed (%d)" % (args[0], status))
    if os.environ.get("JEX_BENCH_VERBOSE"):
        print("  %s: %.2f s user, %.2f s system" % (os.path.basename(args[0]), usage.ru_utime, usage.ru_stime))
    return time.monotonic() - start, usage.ru_maxrss


def row(benchmark, suite, anchor, ratio, aim, small_kb, large_kb):
    """One row of bench/run-all's table (as bench::PrintRow in bench/support)."""
    time_held, memory_held = ratio <= aim, small_kb > 0 and large_kb <= small_kb * 3 // 2
    verdict = ("held" if memory_held else "missed (memory)") if time_held else \
        ("missed" if memory_held else "missed (and memory)")
    print("@row\t%s\t%s\t%s\t%.2f\t%g\t%d\t%d\t%s" % (benchmark, suite, anchor, ratio, aim, small_kb, large_kb,
                                                       verdict), flush=True)


def scramble(text):
    return "".join(chr(ord(c) + (i + 1) % 26) for i, c in enumerate(text))


def make_file(path, megabytes):
    with open(path, "wb") as f:
        block = os.urandom(1 << 20)
        for i in range(megabytes):
            f.write(block[i % 7:] + block[:i % 7])


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for piece in iter(lambda: f.read(1 << 20), b""):
            h.update(piece)
    return h.hexdigest()


class Service:
    def __init__(self, work):
        self.root = os.path.join(work, "servico")
        os.makedirs(self.root)
        self.proc = subprocess.Popen(["python3", DOUBLE, "serve", self.root], stdout=subprocess.PIPE, text=True)
        # The first line holds the HTTPS port, then the plain-HTTP port of the web checks.
        self.port = int(self.proc.stdout.readline().split()[0])
        self.url = "https://127.0.0.1:%d/jex" % self.port
        self.ca = os.path.join(self.root, "ca.pem")
        for box, pw in ((US, PASSWORD), (PARTNER, "outra")):
            self.command("add-mailbox", box, pw)

    def command(self, *args):
        return subprocess.run(["python3", DOUBLE, args[0], self.root, *args[1:]], check=True,
                              capture_output=True, text=True).stdout.strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def jex_folder(work, service):
    home = os.path.join(work, "jex")
    for sub in ("INBOX", "OUTBOX", "OUTLOG", "ENVIA"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    ini = os.path.join(home, "jex3.ini")
    with open(ini, "w", encoding="cp1252", newline="") as f:
        f.write("URL=%s\r\nCAFILE=%s\r\nSENHA=%s\r\nFECHAR=0\r\nBLOCO=%s\r\n" % (service.url, service.ca, scramble(PASSWORD), CHUNK))
    os.chmod(ini, 0o600)
    return home


def run_jex(home):
    env = dict(os.environ, MERVAN_HOME=home, QT_QPA_PLATFORM="offscreen")
    return timed([JEX, "CLI00001", US], cwd=home, env=env, stderr=subprocess.DEVNULL)


def jex_round(work, service, data, megabytes):
    home = jex_folder(work, service)
    shutil.copy(data, os.path.join(home, "ENVIA", "DATA.KVL"))
    with open(os.path.join(home, "OUTBOX", "DATA.OUT"), "w", newline="") as f:
        f.write("TO      %s,\r\nFILE    .\\ENVIA\\DATA.KVL\r\nSUBJECT BENCH%d\r\n" % (PARTNER, megabytes))
    up = run_jex(home)
    assert not os.listdir(os.path.join(home, "OUTBOX")), "envelope not sent"
    service.command("deliver", US, PARTNER, "DOWN%d.ZIP" % megabytes, data, "bench")
    down = run_jex(home)
    stored = os.path.join(home, "INBOX", "DOWN%d.ZIP" % megabytes)
    assert os.path.getsize(stored) == os.path.getsize(data), "download incomplete"
    shutil.rmtree(home)
    return up, down


def curl_round(work, service, data):
    curl = ["curl", "-sS", "--fail", "--cacert", service.ca, "-o", "-"]
    token = subprocess.run(curl + ["--data", "caixa=%s&cliente=CLI00001&senha=%s" % (US, PASSWORD),
                                   service.url + "?operacao=abrir"], check=True, capture_output=True,
                           text=True).stdout.split()[1]
    size, digest = os.path.getsize(data), sha256(data)
    # An upload id of the characters the service takes (hex digits, "-" and "_"), so that the
    # request is stored and delivered as Jex3_50's is, never refused after its body is read.
    query = urllib.parse.urlencode({"operacao": "enviar", "id": "c-" + digest[:16], "inicio": 0, "tamanho": size,
                                    "total": size, "sha256": digest, "bloco_sha256": digest, "nome": "CURL.KVL",
                                    "para": PARTNER, "assunto": "CURL"})
    header = ["-H", "X-Sessao: " + token, "-H", "Expect:"]
    answer = os.path.join(work, "curl.answer")
    up = timed(curl[:-2] + ["-o", answer] + header + ["-H", "Content-Type: application/octet-stream",
                                                      "--data-binary", "@" + data, service.url + "?" + query])
    with open(answer, encoding="utf-8") as f:
        said = f.read()
    os.remove(answer)
    assert said.startswith("000 %d ENTREGUE" % size), "curl upload not delivered: " + said[:80]
    item = service.command("deliver", US, PARTNER, "CURL.ZIP", data, "bench")
    query = urllib.parse.urlencode({"operacao": "baixar", "id": item, "inicio": 0, "tamanho": size})
    out = os.path.join(work, "curl.out")
    down = timed(curl[:-2] + ["-o", out] + header + [service.url + "?" + query])
    assert os.path.getsize(out) > size, "curl download incomplete"
    os.remove(out)
    return up, down


def main():
    work = tempfile.mkdtemp(prefix="jex-bench-")
    service = Service(work)
    try:
        small, big = max(1, MEGABYTES // 10), MEGABYTES
        figures = {}
        for mb in (small, big):
            data = os.path.join(work, "data%d.bin" % mb)
            make_file(data, mb)
            figures[mb] = jex_round(work, service, data, mb)
            if mb == big:
                figures["curl"] = curl_round(work, service, data)
            os.remove(data)
        (jup, jupm), (jdown, jdownm) = figures[big]
        (cup, _), (cdown, _) = figures["curl"]
        (_, sup), (_, sdown) = figures[small]
        print("Jex3_50 against the mailbox-service double, %d MB each way (chunks of %d KiB, HTTPS):" % (big, CHUNK // 1024))
        print("  up:   Jex3_50 %6.2f s (%6.1f MB/s)   curl %6.2f s (%6.1f MB/s)   ratio %.2f" %
              (jup, big / jup, cup, big / cup, jup / cup))
        print("  down: Jex3_50 %6.2f s (%6.1f MB/s)   curl %6.2f s (%6.1f MB/s)   ratio %.2f" %
              (jdown, big / jdown, cdown, big / cdown, jdown / cdown))
        print("  aim: ratios within 1.3")
        print("  Jex3_50 peak memory: up %d KiB at %d MB, %d KiB at %d MB; down %d KiB at %d MB, %d KiB at %d MB" %
              (sup, small, jupm, big, sdown, small, jdownm, big))
        row("connection", "Jex3_50 upload", "curl, one request", jup / cup, 1.3, sup, jupm)
        row("connection", "Jex3_50 download", "curl, one request", jdown / cdown, 1.3, sdown, jdownm)
    finally:
        service.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
