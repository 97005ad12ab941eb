#!/usr/bin/env python3
"""Runs the test host under Wine on each scenario of a folder and compares what it prints.

usage: check_scenarios.py HOST_EXE FOLDER STATE_DIR [NAME...]

Each FOLDER/<name>.scenario runs once (all of them, or the names given), in name order. Beside
it:
  <name>.expected       the lines the host must print on standard output, exactly and in order
                        (JSON lines, and the component's two diagnostic lines as text)
  <name>.service.json   the web-service stand-in's answers for this scenario (its verdicts by
                        Message-ID); without it FOLDER/service.json, without that the
                        stand-in's default answers
  <name>.search.json    the same for the search-engine stand-in (FOLDER/search.json)
The scenario's own comments may say what else must hold:
  # expect status N          the exit status (0 when not given)
  # expect stderr TEXT       TEXT appears on standard error
A scenario that loads the component is skipped when the host was built without the component
model (it says so on standard error).
STATE_DIR is the stand-ins' state folder (their scripts go there as <stand-in>.script.json).
"""
import json
import os
import subprocess
import sys

TIMEOUT = 180
STAND_INS = ["service", "search"]
NO_COMPONENT = "this build of the host has no component model"


def expectations(path):
    status, stderr_texts = 0, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("# expect status "):
                status = int(line[len("# expect status "):])
            elif line.startswith("# expect stderr "):
                stderr_texts.append(line[len("# expect stderr "):])
    return status, stderr_texts


def install_scripts(folder, name, state_dir):
    for stand_in in STAND_INS:
        source = os.path.join(folder, "%s.%s.json" % (name, stand_in))
        if not os.path.exists(source):
            source = os.path.join(folder, "%s.json" % stand_in)
        target = os.path.join(state_dir, "%s.script.json" % stand_in)
        if os.path.exists(source):
            with open(source, "rb") as f:
                data = f.read()
            json.loads(data)  # a broken script is the scenario's fault, found here
            with open(target + ".new", "wb") as f:
                f.write(data)
            os.replace(target + ".new", target)
        elif os.path.exists(target):
            os.remove(target)


def check(host, folder, state_dir, name):
    failures = []
    scenario = os.path.join(folder, name + ".scenario")
    status, stderr_texts = expectations(scenario)
    install_scripts(folder, name, state_dir)
    with open(os.path.join(folder, name + ".expected"), "rb") as f:
        expected = f.read().decode("utf-8").splitlines()
    try:
        proc = subprocess.run(["wine", host, scenario], cwd=folder, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return ["%s: the host did not end within %d s" % (name, TIMEOUT)]
    stderr = proc.stderr.decode("utf-8", "replace")
    if NO_COMPONENT in stderr:
        return None
    if proc.returncode != status:
        failures.append("%s: exit status %d, expected %d; stderr: %s"
                        % (name, proc.returncode, status, stderr.strip()))
    for text in stderr_texts:
        if text not in stderr:
            failures.append("%s: stderr lacks %r: %s" % (name, text, stderr.strip()))
    got = proc.stdout.decode("utf-8", "replace").replace("\r\n", "\n").split("\n")
    if got and got[-1] == "":
        got.pop()
    for number, line in enumerate(got, 1):
        if line.startswith("{"):
            try:
                json.loads(line)
            except ValueError as error:
                failures.append("%s: line %d is no JSON: %s" % (name, number, error))
    for number in range(max(len(got), len(expected))):
        g = got[number] if number < len(got) else "<none>"
        w = expected[number] if number < len(expected) else "<none>"
        if g != w:
            failures.append("%s: line %d\n  got:  %s\n  want: %s" % (name, number + 1, g, w))
    return failures


def main():
    host, folder, state_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    names = sys.argv[4:] or sorted(n[:-len(".scenario")] for n in os.listdir(folder)
                                   if n.endswith(".scenario"))
    failures = []
    for name in names:
        found = check(host, folder, state_dir, name)
        if found is None:
            print("skip %s (the host was built without the component model)" % name)
            continue
        print("%s %s" % ("FAIL" if found else "ok  ", name))
        failures += found
    # The stand-ins are shared with other tests: their default answers again.
    for stand_in in STAND_INS:
        target = os.path.join(state_dir, "%s.script.json" % stand_in)
        if os.path.exists(target):
            os.remove(target)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
