#!/usr/bin/env python3
"""The web-service stand-in: HTTPS on a loopback port, answering the signed form posts.

Each request's form is decoded to raw bytes and its signature (the last field, "secret")
checked against both signing keys of the build: the log record gets "signature" = "A", "B",
"bad" or "none", and "form:<name>" with each decoded value (Latin-1 text of the raw bytes).
A request whose signature matches neither key is answered "ERROR:100 bad signature\\n", as
the service would, unless the script says "accept_unsigned": true.

Script keys beyond those of loopback.py:
  "certificate": "localhost" (default, made by the test CA), "other_name" (the test CA's
                 certificate for other.example) or "unknown_ca" (a "localhost" certificate
                 of a CA that no store knows); chosen per connection, no restart needed
  "accept_unsigned": true   answer unsigned or badly signed requests from the script too

Without a script every signed request is answered "OK:0\\n" (no verdict payload).

  service_standin.py start --name service --state-dir DIR --port 443 \\
      --cert-dir DIR --key-a KEY --key-b KEY
"""

import hashlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "loopback"))
import loopback  # noqa: E402

CERTIFICATES = {"default": "localhost", "localhost": "localhost",
                "other_name": "other", "unknown_ca": "rogue_localhost"}


def form_decode(value):
    out = bytearray()
    i = 0
    while i < len(value):
        c = value[i]
        if c == 0x2B:  # "+"
            out.append(0x20)
        elif c == 0x25 and i + 3 <= len(value):  # "%" and two digits
            try:
                out.append(int(value[i + 1:i + 3], 16))
                i += 2
            except ValueError:
                out.append(c)
        else:
            out.append(c)
        i += 1
    return bytes(out)


def parse_form(body):
    pairs = []
    for part in body.split(b"&") if body else []:
        name, _, value = part.partition(b"=")
        pairs.append((form_decode(name), form_decode(value)))
    return pairs


def signature_of(pairs, keys):
    if not pairs or pairs[-1][0] != b"secret":
        return "none"
    digest_input = b"".join(name + value for name, value in pairs[:-1])
    secret = pairs[-1][1].decode("latin-1")
    for label, key in keys:
        if hashlib.md5(digest_input + key).hexdigest() == secret:
            return label
    return "bad"


class ServiceHandler(loopback.ScriptedHandler):
    server_version = "LoopbackService/1.0"
    default_reply = {"status": 200, "body": "OK:0\n"}
    # One request per connection: each post shows its own handshake (and certificate) and
    # its own way through the proxy.
    close_after_reply = True

    def inspect(self, record, body, script):
        pairs = parse_form(body)
        for name, value in pairs:
            record["form:" + name.decode("latin-1")] = value.decode("latin-1")
        record["signature"] = signature_of(pairs, self.server.keys)
        if record["signature"] in ("A", "B") or script.get("accept_unsigned"):
            return None
        return {"status": 200, "body": "ERROR:100 bad signature\n"}


def add_arguments(parser):
    parser.add_argument("--cert-dir", required=False)
    parser.add_argument("--key-a", required=False, default="")
    parser.add_argument("--key-b", required=False, default="")


def make_server(args, stand_in):
    contexts = {}
    for choice, stem in CERTIFICATES.items():
        contexts[choice] = loopback.tls_context(os.path.join(args.cert_dir, stem + ".pem"),
                                                os.path.join(args.cert_dir, stem + ".key"))
    server = loopback.LoopbackServer(
        (args.host, args.port), ServiceHandler, stand_in, tls_contexts=contexts,
        pick_tls=lambda script: script.get("certificate", "default"))
    server.keys = [("A", args.key_a.encode("ascii")), ("B", args.key_b.encode("ascii"))]
    return server


if __name__ == "__main__":
    sys.exit(loopback.main(make_server, add_arguments))
