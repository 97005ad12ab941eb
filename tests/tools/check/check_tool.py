#!/usr/bin/env python3
"""Runs baitward-check under Wine against the web-service and search-engine stand-ins.

usage: check_tool.py BIN_DIR WORK_DIR

1. Beside the build's programs: a mail with a link, the same mail again, a file that is no
   mail and a file that does not exist. Every line is JSON; the mail is checked (rating 3:
   "OK:0" with links; flag 1: the WHOIS stand-in knows no owner), its twin is "already
   queued" or "cached", the non-mail file is refused, the missing file is reported on
   standard error and the exit status is 1. A second run answers the mail "cached".
2. Copies of the program in folders without "Tessilyn.dll", without "GeoIP.dat" and without
   "sqlite3.dll": each absence is reported on standard error, the run ends in time, and
   without the database every mail gives a clear refusal.
The mails carry a Message-ID of their own per run, so that earlier runs' cache rows do not
matter.
"""
import json
import os
import shutil
import subprocess
import sys
import uuid

RUNTIME = ["libgcc_s_dw2-1.dll", "libstdc++-6.dll", "libwinpthread-1.dll"]
COMPANIONS = ["Tessilyn.dll", "GeoIP.dat", "sqlite3.dll"]
TIMEOUT = 150


def write_mail(folder, name, message_id):
    text = ("From: sender@192.0.2.1\r\nSubject: Tool check\r\nMessage-ID: %s\r\n"
            "Content-Type: text/html\r\n\r\n"
            "<html><body><a href=\"http://192.0.2.50/login\">here</a></body></html>\r\n"
            % message_id)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("ascii"))


def run(exe, files, cwd):
    proc = subprocess.run(["wine", exe] + files, cwd=cwd, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    lines = []
    for raw in proc.stdout.split(b"\n")[:-1]:
        lines.append(json.loads(raw.decode("utf-8")))
    return proc.returncode, lines, proc.stderr.decode("utf-8", "replace")


def expect(failures, condition, text):
    if not condition:
        failures.append(text)


def clear_stand_in_scripts(bin_dir):
    """The stand-ins answer by default ("OK:0" and the default page) whatever an earlier test
    of another program scripted."""
    state_dir = os.path.join(os.path.dirname(os.path.abspath(bin_dir)), "loopback")
    for name in ("service", "search"):
        try:
            os.remove(os.path.join(state_dir, name + ".script.json"))
        except FileNotFoundError:
            pass


def clear_stored_proxy():
    """The program posts through the settings' proxy: a proxy that an earlier test stored in the
    prefix's settings key would take its requests elsewhere."""
    subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Kessmoor\Baitward\Thunderbird",
                    "/v", "Proxy", "/f"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=TIMEOUT)


def main():
    bin_dir, work = sys.argv[1], sys.argv[2]
    clear_stand_in_scripts(bin_dir)
    clear_stored_proxy()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    token = uuid.uuid4().hex
    write_mail(work, "mail.eml", "<tool-%s@check>" % token)
    write_mail(work, "twin.eml", "<tool-%s@check>" % token)
    with open(os.path.join(work, "not-a-mail.eml"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
    exe = os.path.join(bin_dir, "baitward-check.exe")
    failures = []

    files = ["mail.eml", "twin.eml", "not-a-mail.eml", "missing.eml"]
    status, lines, err = run(exe, files, work)
    expect(failures, status == 1, "first run: exit status %d, expected 1" % status)
    expect(failures, "missing.eml" in err, "first run: no error for missing.eml: %r" % err)
    expect(failures, len(lines) == 3, "first run: %d lines, expected 3: %r" % (len(lines), lines))
    if len(lines) == 3:
        mail, twin, other = lines
        expect(failures, mail.get("result") == "checked" and mail.get("rating") == 3
               and mail.get("check_flags") == 1 and mail.get("rating_text"),
               "the mail: %r" % mail)
        domains = mail.get("domains") or [{}]
        expect(failures, domains[0].get("domain") == "192.0.2.50"
               and domains[0].get("known") is False, "the mail's domain: %r" % domains)
        expect(failures, twin.get("result") == "cached"
               or (twin.get("ok") is False and "already queued" in twin.get("error", "")),
               "the twin: %r" % twin)
        expect(failures, other.get("ok") is False and other.get("error"), "no mail: %r" % other)

    status, lines, err = run(exe, ["mail.eml"], work)
    expect(failures, status == 0 and len(lines) == 1 and lines[0].get("result") == "cached"
           and lines[0].get("rating") == 3, "second run: %d %r %s" % (status, lines, err))

    for missing, message in (("Tessilyn.dll", "Tessilyn.dll"), ("GeoIP.dat", "GeoIP.dat"),
                             ("sqlite3.dll", "BaitwardTB.db")):
        folder = os.path.join(work, "without-" + missing)
        os.makedirs(folder)
        for name in ["baitward-check.exe"] + RUNTIME + COMPANIONS:
            if name != missing:
                shutil.copy(os.path.join(bin_dir, name), folder)
        try:
            status, lines, err = run(os.path.join(folder, "baitward-check.exe"),
                                     ["..\\mail.eml"], folder)
        except subprocess.TimeoutExpired:
            failures.append("without %s: no end within %d s" % (missing, TIMEOUT))
            continue
        expect(failures, message in err, "without %s: not reported: %r" % (missing, err))
        expect(failures, len(lines) == 1, "without %s: %r" % (missing, lines))
        if missing == "sqlite3.dll" and lines:
            expect(failures, status == 1 and lines[0].get("ok") is False
                   and "cannot" in lines[0].get("error", ""),
                   "without the database: %d %r" % (status, lines))
        elif lines:
            expect(failures, status == 0 and lines[0].get("result") == "cached",
                   "without %s: %d %r" % (missing, status, lines))

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
