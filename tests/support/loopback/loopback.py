"""Scripted loopback servers for the tests: the web-service, search-engine and proxy stand-ins.

One stand-in is one process that listens on one loopback port. It keeps its state in a folder
of the build tree (the state folder), under its own name:

  <name>.pid          the process id, written once the port is bound, removed at exit
  <name>.script.json  the answers the test chose; read again for every request, so a test
                      changes the answers without a restart (write it whole: the file is
                      re-read until it parses, for up to a second)
  <name>.log.jsonl    one JSON object per request, appended; a test may empty or delete it
  <name>.out          the process's own output (errors, tracebacks)

The script is one JSON object:

  {"rules": [{"when": {...}, "reply": {...}}, ...], "reply": {...}, ...}

The first rule whose "when" matches gives the reply; else the top-level "reply"; else the
stand-in's own default. "when" may test "method", "path" (exact), "path_prefix",
"query_contains", "host" (the Host header without its port) and "body_contains"; every key
given must match. A reply:

  "status"        status code (200)
  "reason"        reason phrase (the usual one)
  "headers"       object of further header lines
  "body"          text, sent as Latin-1 bytes (so "\\u00e9" is the one byte 0xe9)
  "body_hex"      the body as hexadecimal digits instead (any bytes, NULs included)
  "repeat"        the body is sent this many times over (large answers)
  "cut"           the Content-Length claims this many bytes more than are sent; the
                  connection is closed after the body
  "close_after"   true: "Connection: close", the connection ends after this answer
  "silence"       seconds to wait without answering; the connection is then closed
  "close"         true: the connection is closed at once without an answer

Log records are flat where a C++ test reads them: "seq", "stand_in", "method", "target",
"path", "query", "version", "host", "body" (Latin-1 text), "body_length", and each header
as "header:<lower-case name>"; stand-ins add their own keys (the web service "signature",
the proxy "auth").

The process is started and stopped by main(): "start" spawns a detached "run" and waits until
the port accepts connections; "stop" ends the process named by the PID file (only when its
command line is that of this stand-in) and waits for it.
"""

import argparse
import binascii
import http.server
import json
import os
import signal
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

MAX_BODY = 16 * 1024 * 1024  # requests larger than this are refused (413), not read
SCRIPT_RETRY_SECONDS = 1.0


class StandIn:
    """Paths and shared state of one stand-in process."""

    def __init__(self, name, state_dir):
        self.name = name
        self.state_dir = os.path.abspath(state_dir)
        self.script_path = os.path.join(self.state_dir, name + ".script.json")
        self.log_path = os.path.join(self.state_dir, name + ".log.jsonl")
        self.pid_path = os.path.join(self.state_dir, name + ".pid")
        self.out_path = os.path.join(self.state_dir, name + ".out")
        self._log_lock = threading.Lock()
        self._seq = 0

    def script(self):
        """The current script; {} when there is none."""
        deadline = time.monotonic() + SCRIPT_RETRY_SECONDS
        while True:
            try:
                with open(self.script_path, "rb") as f:
                    data = f.read()
            except FileNotFoundError:
                return {}
            try:
                script = json.loads(data.decode("utf-8")) if data.strip() else {}
                return script if isinstance(script, dict) else {}
            except (ValueError, UnicodeDecodeError):
                if time.monotonic() >= deadline:
                    sys.stderr.write("%s: script does not parse: %r\n" % (self.name, data[:200]))
                    return {}
                time.sleep(0.05)

    def log(self, record):
        with self._log_lock:
            self._seq += 1
            record = dict(record)
            record["seq"] = self._seq
            record["stand_in"] = self.name
            line = json.dumps(record, sort_keys=True, ensure_ascii=True) + "\n"
            with open(self.log_path, "a", encoding="ascii") as f:
                f.write(line)


def latin1(data):
    return data.decode("latin-1")


def rule_matches(when, request):
    for key, want in when.items():
        if key == "method" and request["method"] != want:
            return False
        if key == "path" and request["path"] != want:
            return False
        if key == "path_prefix" and not request["path"].startswith(want):
            return False
        if key == "query_contains" and want not in request["query"]:
            return False
        if key == "host" and request["host"] != want:
            return False
        if key == "body_contains" and want not in request["body"]:
            return False
    return True


def choose_reply(script, request, default):
    for rule in script.get("rules", []):
        if isinstance(rule, dict) and rule_matches(rule.get("when", {}), request):
            return rule.get("reply", {})
    if isinstance(script.get("reply"), dict):
        return script["reply"]
    return default


def reply_body(reply):
    if "body_hex" in reply:
        body = binascii.unhexlify(reply["body_hex"])
    else:
        body = reply.get("body", "").encode("latin-1")
    return body * int(reply.get("repeat", 1))


class ScriptedHandler(http.server.BaseHTTPRequestHandler):
    """Answers every request from the stand-in's script and logs it.

    Subclasses set default_reply, and may override inspect() to add keys to the log record
    (and see the raw body) before the reply is chosen, or to answer themselves."""

    protocol_version = "HTTP/1.1"
    server_version = "LoopbackStandIn/1.0"
    sys_version = ""
    default_reply = {"status": 404, "body": "no script\n"}
    # True: every connection ends after one answer, so that each request connects (and
    # shakes hands) afresh instead of reusing a kept-alive connection.
    close_after_reply = False

    def log_message(self, format, *args):  # the JSON log is the record; keep .out quiet
        pass

    def handle_one_request(self):
        try:
            self.raw_requestline = self.rfile.readline(65537)
            if not self.raw_requestline:
                self.close_connection = True
                return
            if not self.parse_request():
                return
            self.handle_scripted()
            self.wfile.flush()
        except (ConnectionError, socket.timeout, ssl.SSLError, OSError):
            self.close_connection = True

    def read_body(self):
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        try:
            n = int(length)
        except ValueError:
            n = -1
        if n < 0 or n > MAX_BODY:
            raise ValueError("bad Content-Length %r" % length)
        return self.rfile.read(n)

    def request_record(self, body):
        target = self.path
        parsed = urllib.parse.urlsplit(target)
        host = self.headers.get("Host", "")
        record = {
            "method": self.command,
            "target": target,
            "path": parsed.path,
            "query": parsed.query,
            "version": self.request_version,
            "host": host.rsplit(":", 1)[0] if host.count(":") == 1 else host,
            "body": latin1(body),
            "body_length": len(body),
            "client": "%s:%d" % self.client_address[:2],
        }
        for name, value in self.headers.items():
            record["header:" + name.lower()] = value
        return record

    def inspect(self, record, body, script):
        """Hook for stand-ins: add keys to the record; a reply returned here is sent instead
        of the script's."""
        return None

    def handle_scripted(self):
        try:
            body = self.read_body()
        except ValueError:
            self.send_reply({"status": 413, "body": "request too large\n"})
            self.close_connection = True
            return
        record = self.request_record(body)
        script = self.server.stand_in.script()
        reply = self.inspect(record, body, script)
        if reply is None:
            reply = choose_reply(script, record, self.default_reply)
        record["reply_status"] = int(reply.get("status", 200))
        self.server.stand_in.log(record)
        self.send_reply(reply)

    def send_reply(self, reply):
        if reply.get("close"):
            self.close_connection = True
            return
        silence = float(reply.get("silence", 0))
        if silence > 0:
            time.sleep(silence)
            self.close_connection = True
            return
        body = reply_body(reply)
        cut = int(reply.get("cut", 0))
        status = int(reply.get("status", 200))
        if "reason" in reply:
            self.send_response(status, reply["reason"])
        else:
            self.send_response(status)
        headers = {k.lower(): (k, v) for k, v in reply.get("headers", {}).items()}
        if "content-type" not in headers:
            self.send_header("Content-Type", "text/plain; charset=ISO-8859-1")
        for _, (k, v) in headers.items():
            self.send_header(k, str(v))
        self.send_header("Content-Length", str(len(body) + cut))
        if cut or self.close_after_reply or reply.get("close_after"):
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)


class LoopbackServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler, stand_in, tls_contexts=None, pick_tls=None):
        self.stand_in = stand_in
        self.tls_contexts = tls_contexts or {}
        self.pick_tls = pick_tls
        super().__init__(address, handler)

    def get_request(self):
        sock, address = super().get_request()
        if self.tls_contexts:
            # The handshake runs in the handler's thread (first read), so a client that never
            # speaks holds only its own thread.
            choice = self.pick_tls(self.stand_in.script()) if self.pick_tls else "default"
            context = self.tls_contexts.get(choice) or self.tls_contexts["default"]
            sock = context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def handle_error(self, request, client_address):
        import traceback
        traceback.print_exc(file=sys.stderr)


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


# ---- process control ------------------------------------------------------------------------

def base_arguments(parser):
    parser.add_argument("command", choices=["start", "stop", "run"])
    parser.add_argument("--name", required=True)
    parser.add_argument("--state-dir", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--start-timeout", type=float, default=15.0)


def _process_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return True


def _is_ours(pid, stand_in):
    """True when pid runs this stand-in (same name and state folder), never another process."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = [a.decode("utf-8", "replace") for a in f.read().split(b"\0")]
    except OSError:
        return False
    if "run" not in argv:
        return False

    def value(option):
        return argv[argv.index(option) + 1] if option in argv[:-1] else None

    state = value("--state-dir")
    return (value("--name") == stand_in.name and state is not None
            and os.path.abspath(state) == stand_in.state_dir)


def _read_pid(stand_in):
    try:
        with open(stand_in.pid_path) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


def stop(stand_in, wait=10.0):
    pid = _read_pid(stand_in)
    if pid is None:
        print("%s: not running (no PID file)" % stand_in.name)
        return 0
    if not _process_alive(pid) or not _is_ours(pid, stand_in):
        print("%s: stale PID file (%d) removed" % (stand_in.name, pid))
        _remove(stand_in.pid_path)
        return 0
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + wait
    while _process_alive(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if _process_alive(pid):
        os.kill(pid, signal.SIGKILL)
        while _process_alive(pid):
            time.sleep(0.05)
    _remove(stand_in.pid_path)
    print("%s: stopped (%d)" % (stand_in.name, pid))
    return 0


def _remove(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


def _port_open(host, port):
    try:
        with socket.create_connection((host, port), timeout=0.5):
            return True
    except OSError:
        return False


def start(stand_in, args, argv):
    os.makedirs(stand_in.state_dir, exist_ok=True)
    stop(stand_in)  # a stand-in left over from an interrupted run
    _remove(stand_in.log_path)
    _remove(stand_in.script_path)
    script = os.path.abspath(sys.argv[0])
    rest = list(argv)
    rest.remove("start")
    run_argv = [sys.executable, script, "run"] + rest
    with open(stand_in.out_path, "ab") as out, open(os.devnull, "rb") as null:
        # Detached and with no inherited pipe: CTest waits for the pipes of what it starts.
        child = subprocess.Popen(run_argv, stdin=null, stdout=out, stderr=out,
                                 start_new_session=True, close_fds=True)
    deadline = time.monotonic() + args.start_timeout
    while time.monotonic() < deadline:
        if child.poll() is not None:
            sys.stderr.write("%s: exited with %d at start; see %s\n"
                             % (stand_in.name, child.returncode, stand_in.out_path))
            with open(stand_in.out_path, "rb") as f:
                sys.stderr.write(f.read()[-2000:].decode("utf-8", "replace"))
            return 1
        if _read_pid(stand_in) == child.pid and _port_open(args.host, args.port):
            print("%s: listening on %s:%d (pid %d)" % (stand_in.name, args.host, args.port,
                                                    child.pid))
            return 0
        time.sleep(0.05)
    sys.stderr.write("%s: did not start within %.0f s\n" % (stand_in.name, args.start_timeout))
    child.kill()
    return 1


def serve(stand_in, server):
    with open(stand_in.pid_path + ".tmp", "w") as f:
        f.write("%d\n" % os.getpid())
    os.replace(stand_in.pid_path + ".tmp", stand_in.pid_path)

    def on_term(signum, frame):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, on_term)
    signal.signal(signal.SIGINT, on_term)
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        server.server_close()
        if _read_pid(stand_in) == os.getpid():
            _remove(stand_in.pid_path)
    return 0


def main(make_server, add_arguments=None, argv=None):
    """Command line of a stand-in script: start, stop or run.

    make_server(args, stand_in) returns the bound LoopbackServer; add_arguments(parser) adds
    the stand-in's own options."""
    argv = sys.argv[1:] if argv is None else argv
    parser = argparse.ArgumentParser()
    base_arguments(parser)
    if add_arguments:
        add_arguments(parser)
    args = parser.parse_args(argv)
    stand_in = StandIn(args.name, args.state_dir)
    if args.command == "start":
        return start(stand_in, args, argv)
    if args.command == "stop":
        return stop(stand_in)
    return serve(stand_in, make_server(args, stand_in))
