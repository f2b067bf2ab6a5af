#!/usr/bin/python3
"""A real SMTP server for the tests (Debian's aiosmtpd), on 127.0.0.1 and a free port.

  real_smtp_server.py --dir D [--starttls] [--auth USER:PASSWORD] [--allow-plain-auth]
                      [--refuse ADDRESS]... [--silent]

Prints "PORT <n>" once it listens. Writes one JSON line per event into D/events.jsonl
(EHLO, HELO, STARTTLS, AUTH with whether TLS was on, RCPT with the reply) and one per
mail accepted into D/mails.jsonl (from, rcpts, data, tls, user). With --starttls a
throw-away certificate for 127.0.0.1 is made in D/cert.pem (D/key.pem) and STARTTLS is
offered. --silent accepts connections and never says a word.
"""
import argparse
import asyncio
import json
import os
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

args = None


def record(name, entry):
    with open(os.path.join(args.dir, name), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


class RecordingSmtp(SMTP):
    def tls_on(self):
        return self.session is not None and self.session.ssl is not None

    async def smtp_EHLO(self, hostname):
        record("events.jsonl", {"event": "EHLO", "tls": self.tls_on()})
        return await super().smtp_EHLO(hostname)

    async def smtp_HELO(self, hostname):
        record("events.jsonl", {"event": "HELO", "tls": self.tls_on()})
        return await super().smtp_HELO(hostname)

    async def smtp_STARTTLS(self, arg):
        record("events.jsonl", {"event": "STARTTLS", "tls": self.tls_on()})
        return await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        record("events.jsonl", {"event": "AUTH", "tls": self.tls_on(), "arg": (arg or "").split(" ")[0]})
        return await super().smtp_AUTH(arg)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in args.refuse:
            record("events.jsonl", {"event": "RCPT", "address": address, "reply": 550})
            return "550 5.1.1 Mailbox unavailable"
        record("events.jsonl", {"event": "RCPT", "address": address, "reply": 250})
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        user = ""
        if session.auth_data is not None and isinstance(session.auth_data, LoginPassword):
            user = session.auth_data.login.decode("utf-8", "replace")
        record("mails.jsonl", {
            "from": envelope.mail_from,
            "rcpts": envelope.rcpt_tos,
            "data": envelope.content.decode("utf-8", "replace") if isinstance(envelope.content, bytes) else envelope.content,
            "tls": session.ssl is not None,
            "user": user,
        })
        return "250 Message accepted for delivery"


def authenticator(server, session, envelope, mechanism, auth_data):
    if not isinstance(auth_data, LoginPassword) or args.auth is None:
        return AuthResult(success=False, handled=False)
    user, _, password = args.auth.partition(":")
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)


def make_tls_context():
    cert = os.path.join(args.dir, "cert.pem")
    key = os.path.join(args.dir, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def silent_client(reader, writer):
    # Holds the connection and never answers, until the client gives up.
    try:
        while await reader.read(4096):
            pass
    finally:
        writer.close()


async def main():
    loop = asyncio.get_running_loop()
    if args.silent:
        server = await asyncio.start_server(silent_client, "127.0.0.1", 0)
    else:
        context = make_tls_context() if args.starttls else None
        server = await loop.create_server(
            lambda: RecordingSmtp(Handler(), tls_context=context, authenticator=authenticator,
                                  auth_require_tls=not args.allow_plain_auth, hostname="smtp.test"),
            "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--starttls", action="store_true")
    parser.add_argument("--auth")
    parser.add_argument("--allow-plain-auth", action="store_true")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    args.refuse = [a.lower() for a in args.refuse]
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
