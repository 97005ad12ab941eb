#!/usr/bin/env python3
"""Runs baitward-analyze under Wine on the fixture mails and compares its JSON lines.

usage: check_analyze.py EXE FIXTURE_DIR

The fixture list holds a file that does not exist: it must be reported on standard error and
give exit status 1, while every other file is still analysed in order. The output must be
byte for byte the expected lines (UTF-8, "\\n" line ends), and every line valid JSON. Files
are named relative to the fixture folder, through a parent folder and by their absolute path;
each "file" is the path exactly as given (@FIXTURES@ in the expected lines stands for the
absolute path of the fixture folder).
"""
import json
import os
import subprocess
import sys

FILES = ["plain.eml", "missing.eml", "html.eml", "no-body.eml", "lf-only.eml",
         "../fixtures/domains.eml", "@FIXTURES@/domains.eml"]


def main():
    exe, fixtures = sys.argv[1], sys.argv[2]
    fixtures = os.path.abspath(fixtures)
    with open(os.path.join(fixtures, "..", "expected.jsonl"), "rb") as f:
        expected = f.read().replace(b"@FIXTURES@", json.dumps(fixtures)[1:-1].encode("utf-8"))
    files = [name.replace("@FIXTURES@", fixtures) for name in FILES]
    env = dict(os.environ)
    # The 8-bit fixture text is read in the ANSI code page of an English locale (1252).
    env["LC_ALL"] = "en_US.UTF-8"
    proc = subprocess.run(["wine", exe] + files, cwd=fixtures, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    failures = []
    if proc.returncode != 1:
        failures.append("exit status %d, expected 1" % proc.returncode)
    if b"missing.eml" not in proc.stderr:
        failures.append("no error for missing.eml on stderr: %r" % proc.stderr)
    for number, line in enumerate(proc.stdout.split(b"\n")[:-1], 1):
        try:
            json.loads(line.decode("utf-8"))
        except ValueError as error:
            failures.append("line %d is no JSON in UTF-8: %s" % (number, error))
    if proc.stdout != expected:
        got = proc.stdout.decode("utf-8", "replace").splitlines()
        want = expected.decode("utf-8").splitlines()
        for number in range(max(len(got), len(want))):
            g = got[number] if number < len(got) else "<none>"
            w = want[number] if number < len(want) else "<none>"
            if g != w:
                failures.append("line %d\n  got:  %s\n  want: %s" % (number + 1, g, w))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
