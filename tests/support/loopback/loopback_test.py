#!/usr/bin/env python3
"""Checks of the stand-in machinery itself: scripted answers, the log, start and stop by PID
file, and the proxy (CONNECT tunnel, absolute-form GET, the 407 challenge). Runs natively on
free loopback ports; it binds none of the fixed ports of the suite's stand-ins."""

import base64
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import loopback  # noqa: E402

# A scripted plain-HTTP stand-in for these checks.
SIMPLE_STANDIN = """
import sys
sys.path.insert(0, %r)
import loopback
def make(args, stand_in):
    return loopback.LoopbackServer((args.host, args.port), loopback.ScriptedHandler, stand_in)
sys.exit(loopback.main(make))
""" % HERE


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class StandInProcess:
    def __init__(self, script, name, state_dir):
        self.script, self.name, self.state_dir = script, name, state_dir
        self.port = free_port()

    def command(self, verb):
        return subprocess.run([sys.executable, self.script, verb, "--name", self.name,
                               "--state-dir", self.state_dir, "--port", str(self.port)],
                              capture_output=True, text=True, timeout=30)

    def write_script(self, script):
        path = os.path.join(self.state_dir, self.name + ".script.json")
        with open(path + ".tmp", "w") as f:
            json.dump(script, f)
        os.replace(path + ".tmp", path)

    def log(self):
        path = os.path.join(self.state_dir, self.name + ".log.jsonl")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [json.loads(line) for line in f]


def raw_exchange(port, data, read_timeout=5):
    with socket.create_connection(("127.0.0.1", port), timeout=read_timeout) as s:
        s.sendall(data)
        chunks = []
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                chunks.append(chunk)
        except socket.timeout:
            pass
        return b"".join(chunks)


class LoopbackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.state = cls.tmp.name
        simple = os.path.join(cls.state, "simple_standin.py")
        with open(simple, "w") as f:
            f.write(SIMPLE_STANDIN)
        cls.server = StandInProcess(simple, "simple", cls.state)
        cls.proxy = StandInProcess(os.path.join(HERE, "proxy_standin.py"), "proxy", cls.state)
        for p in (cls.server, cls.proxy):
            result = p.command("start")
            assert result.returncode == 0, result.stderr

    @classmethod
    def tearDownClass(cls):
        for p in (cls.server, cls.proxy):
            p.command("stop")
        cls.tmp.cleanup()

    def setUp(self):
        for p in (self.server, self.proxy):
            for suffix in (".script.json", ".log.jsonl"):
                try:
                    os.remove(os.path.join(self.state, p.name + suffix))
                except FileNotFoundError:
                    pass

    def get(self, path, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=5)
        c.request("GET", path, headers=headers or {})
        try:
            r = c.getresponse()
            return r.status, r.read()
        finally:
            c.close()

    def test_replies_follow_the_script_without_a_restart(self):
        cases = [
            {"what": "no script: the default", "script": None, "status": 404},
            {"what": "top-level reply", "script": {"reply": {"body": "hello"}},
             "status": 200, "body": b"hello"},
            {"what": "a rule by path wins over the reply",
             "script": {"rules": [{"when": {"path": "/x"}, "reply": {"status": 500}}],
                        "reply": {"body": "other"}}, "status": 500},
            {"what": "bytes by hex, NUL included", "script": {"reply": {"body_hex": "41004243"}},
             "status": 200, "body": b"A\x00BC"},
            {"what": "Latin-1 text", "script": {"reply": {"body": "\u00e9"}},
             "status": 200, "body": b"\xe9"},
            {"what": "repeated body", "script": {"reply": {"body": "ab", "repeat": 5000}},
             "status": 200, "body": b"ab" * 5000},
        ]
        for case in cases:
            with self.subTest(case["what"]):
                if case["script"] is not None:
                    self.server.write_script(case["script"])
                status, body = self.get("/x?q=1")
                self.assertEqual(status, case["status"])
                if "body" in case:
                    self.assertEqual(body, case["body"])

    def test_cut_silence_and_close(self):
        self.server.write_script({"reply": {"body": "12345", "cut": 10}})
        answer = raw_exchange(self.server.port, b"GET / HTTP/1.1\r\nHost: a\r\n\r\n")
        self.assertIn(b"Content-Length: 15", answer)
        self.assertTrue(answer.endswith(b"\r\n\r\n12345"))
        self.server.write_script({"reply": {"body": "x", "close_after": True}})
        # One answer, then the connection ends: the second request on it gets nothing.
        answer = raw_exchange(self.server.port, b"GET / HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\n\r\n")
        self.assertIn(b"Connection: close", answer)
        self.assertEqual(answer.count(b"HTTP/1.1 200"), 1)
        self.server.write_script({"reply": {"close": True}})
        self.assertEqual(raw_exchange(self.server.port, b"GET / HTTP/1.1\r\n\r\n"), b"")
        self.server.write_script({"reply": {"silence": 1.5}})
        started = time.monotonic()
        self.assertEqual(raw_exchange(self.server.port, b"GET / HTTP/1.1\r\n\r\n"), b"")
        self.assertGreaterEqual(time.monotonic() - started, 1.4)

    def test_requests_are_logged_flat(self):
        self.server.write_script({"reply": {"body": "ok"}})
        c = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=5)
        c.request("POST", "/form?a=b", body=b"x=\xff&y", headers={"User-Agent": "Probe/1"})
        c.getresponse().read()
        c.close()
        [record] = self.server.log()
        self.assertEqual(record["method"], "POST")
        self.assertEqual(record["path"], "/form")
        self.assertEqual(record["query"], "a=b")
        self.assertEqual(record["header:user-agent"], "Probe/1")
        self.assertEqual(record["body"], "x=\u00ff&y")
        self.assertEqual(record["body_length"], 5)
        self.assertEqual(record["reply_status"], 200)

    def test_proxy_tunnels_connect_and_forwards_absolute_get(self):
        self.server.write_script({"reply": {"body": "through"}})
        # Absolute form: the proxy forwards to 127.0.0.1 whatever the named host.
        c = http.client.HTTPConnection("127.0.0.1", self.proxy.port, timeout=5)
        c.request("GET", "http://search.example:%d/search?q=link:a" % self.server.port)
        r = c.getresponse()
        self.assertEqual((r.status, r.read()), (200, b"through"))
        c.close()
        [seen] = self.server.log()
        self.assertEqual(seen["target"], "/search?q=link:a")
        # CONNECT: a tunnel to the port.
        c = http.client.HTTPConnection("127.0.0.1", self.proxy.port, timeout=5)
        c.set_tunnel("localhost", self.server.port)
        c.request("GET", "/tunnelled")
        self.assertEqual(c.getresponse().read(), b"through")
        c.close()
        records = self.proxy.log()
        self.assertEqual([r["method"] for r in records], ["GET", "CONNECT"])
        self.assertEqual(records[1]["target"], "localhost:%d" % self.server.port)
        self.assertIsNone(records[1]["auth"])

    def test_proxy_demands_basic_credentials(self):
        self.proxy.write_script({"require_auth": {"user": "anna", "password": "s:cret"}})
        self.server.write_script({"reply": {"body": "in"}})
        cases = [
            {"what": "none", "auth": None, "status": 407},
            {"what": "wrong password", "auth": "anna:x", "status": 407},
            {"what": "right", "auth": "anna:s:cret", "status": 200},
        ]
        for case in cases:
            with self.subTest(case["what"]):
                headers = {}
                if case["auth"]:
                    headers["Proxy-Authorization"] = "Basic " + base64.b64encode(
                        case["auth"].encode()).decode()
                c = http.client.HTTPConnection("127.0.0.1", self.proxy.port, timeout=5)
                c.request("GET", "http://localhost:%d/" % self.server.port, headers=headers)
                r = c.getresponse()
                r.read()
                c.close()
                self.assertEqual(r.status, case["status"])
                if case["status"] == 407:
                    self.assertEqual(r.getheader("Proxy-Authenticate"), 'Basic realm="loopback"')
        self.assertEqual([r["auth"] for r in self.proxy.log()],
                         [None, "anna:x", "anna:s:cret"])

    def test_stop_ends_only_its_own_process(self):
        other = StandInProcess(self.server.script, "other", self.state)
        self.assertEqual(other.command("start").returncode, 0)
        pid_path = os.path.join(self.state, "other.pid")
        with open(pid_path) as f:
            pid = int(f.read())
        self.assertEqual(other.command("start").returncode, 0, "a second start replaces it")
        with open(pid_path) as f:
            self.assertNotEqual(int(f.read()), pid)
        self.assertEqual(other.command("stop").returncode, 0)
        self.assertFalse(os.path.exists(pid_path))
        # A PID file naming a process that is not this stand-in is dropped, not killed.
        sleeper = subprocess.Popen(["sleep", "30"])
        try:
            with open(pid_path, "w") as f:
                f.write("%d\n" % sleeper.pid)
            self.assertEqual(other.command("stop").returncode, 0)
            self.assertIsNone(sleeper.poll())
            self.assertFalse(os.path.exists(pid_path))
        finally:
            sleeper.kill()
            sleeper.wait()


if __name__ == "__main__":
    unittest.main()
