#!/usr/bin/env python3
"""The proxy stand-in: an HTTP proxy on a loopback port.

It tunnels CONNECT (the HTTPS posts to the web service) and forwards absolute-form requests
("GET http://host/path HTTP/1.1", the plain-HTTP search download). Every upstream connection
goes to 127.0.0.1, whatever host the request names, so nothing leaves the machine.

Script keys (see loopback.py for the file and the log):
  "require_auth": {"user": "u", "password": "p"}   requests without these Basic credentials
                  get 407 with a Basic challenge
  "reply": {...}  answers instead of forwarding (for a proxy that refuses, e.g. 502)

Log keys beyond the common ones: "auth" (the decoded "user:password" of Proxy-Authorization,
or null), "upstream" ("127.0.0.1:port").

  proxy_standin.py start --name proxy --state-dir DIR --port 3128
"""

import base64
import os
import select
import socket
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loopback  # noqa: E402

TUNNEL_IDLE_SECONDS = 60


def decode_basic(value):
    if not value:
        return None
    scheme, _, data = value.partition(" ")
    if scheme.lower() != "basic":
        return None
    try:
        return base64.b64decode(data.strip(), validate=True).decode("latin-1")
    except (ValueError, base64.binascii.Error):
        return None


class ProxyHandler(loopback.ScriptedHandler):
    server_version = "LoopbackProxy/1.0"

    def handle_scripted(self):
        try:
            body = self.read_body()
        except ValueError:
            self.send_reply({"status": 413, "body": "request too large\n"})
            self.close_connection = True
            return
        script = self.server.stand_in.script()
        record = self.request_record(body)
        record["auth"] = decode_basic(self.headers.get("Proxy-Authorization"))
        required = script.get("require_auth")
        if isinstance(required, dict):
            want = "%s:%s" % (required.get("user", ""), required.get("password", ""))
            if record["auth"] != want:
                record["reply_status"] = 407
                self.server.stand_in.log(record)
                self.send_reply({"status": 407, "body": "",
                                 "headers": {"Proxy-Authenticate": 'Basic realm="loopback"'}})
                return
        if isinstance(script.get("reply"), dict):
            record["reply_status"] = int(script["reply"].get("status", 200))
            self.server.stand_in.log(record)
            self.send_reply(script["reply"])
            return
        if self.command == "CONNECT":
            self.tunnel(record)
        elif self.path.lower().startswith("http://"):
            self.forward(record, body)
        else:
            record["reply_status"] = 400
            self.server.stand_in.log(record)
            self.send_reply({"status": 400, "body": "not a proxy request\n"})

    def upstream(self, port, record):
        record["upstream"] = "127.0.0.1:%d" % port
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=10)
        except OSError:
            record["reply_status"] = 502
            self.server.stand_in.log(record)
            self.send_reply({"status": 502, "body": "upstream unreachable\n"})
            self.close_connection = True
            return None

    def tunnel(self, record):
        host, _, port = self.path.rpartition(":")
        if not host or not port.isdigit():
            record["reply_status"] = 400
            self.server.stand_in.log(record)
            self.send_reply({"status": 400, "body": "bad CONNECT target\n"})
            return
        up = self.upstream(int(port), record)
        if up is None:
            return
        record["reply_status"] = 200
        self.server.stand_in.log(record)
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.wfile.flush()
        self.relay(up, both_ways=True)
        self.close_connection = True

    def forward(self, record, body):
        url = urllib.parse.urlsplit(self.path)
        up = self.upstream(url.port or 80, record)
        if up is None:
            return
        record["reply_status"] = None  # whatever the server answers
        self.server.stand_in.log(record)
        target = url.path or "/"
        if url.query:
            target += "?" + url.query
        lines = ["%s %s HTTP/1.1" % (self.command, target)]
        for name, value in self.headers.items():
            if name.lower() in ("proxy-authorization", "proxy-connection", "connection"):
                continue
            lines.append("%s: %s" % (name, value))
        lines.append("Connection: close")
        up.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body)
        self.relay(up, both_ways=False)
        self.close_connection = True

    def relay(self, up, both_ways):
        client = self.connection
        try:
            while True:
                readable, _, _ = select.select([client, up] if both_ways else [up], [], [],
                                               TUNNEL_IDLE_SECONDS)
                if not readable:
                    return
                for source in readable:
                    data = source.recv(65536)
                    if not data:
                        return
                    (up if source is client else client).sendall(data)
        except OSError:
            return
        finally:
            up.close()


def make_server(args, stand_in):
    return loopback.LoopbackServer((args.host, args.port), ProxyHandler, stand_in)


if __name__ == "__main__":
    sys.exit(loopback.main(make_server))
