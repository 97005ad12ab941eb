#!/usr/bin/env python3
"""Writes the seed inputs of one fuzz target into a folder, generated from the tree: the
sample mails, the fixtures of the analysis tests, string literals of the unit tests, and the
small hand-written set under tests/fuzz/seeds/<target>/. Each seed is one file named after
its content's hash, so that running this again changes nothing.

usage: make_seeds.py ROOT TARGET OUT_DIR
"""
import glob
import hashlib
import os
import re
import sys

# C and C++ string literals (narrow or wide); adjacent pieces of one expression are joined.
LITERAL = re.compile(r'L?"((?:[^"\\\n]|\\.)*)"')
PIECES = re.compile(r'(?:L?"(?:[^"\\\n]|\\.)*"\s*)+')
ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '0': '\0', '\\': '\\', '"': '"', "'": "'"}


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == '\\' and i + 1 < len(body):
            e = body[i + 1]
            if e == 'x':
                m = re.match(r'[0-9a-fA-F]+', body[i + 2:])
                if m:
                    out.append(chr(int(m.group(0), 16)))
                    i += 2 + len(m.group(0))
                    continue
            if e == 'u' and len(body) >= i + 6:
                out.append(chr(int(body[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append(ESCAPES.get(e, e))
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def literals(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        source = f.read()
    for group in PIECES.finditer(source):
        yield ''.join(unescape(m.group(1)) for m in LITERAL.finditer(group.group(0)))


def mails(root):
    return sorted(glob.glob(os.path.join(root, 'samples', '*.eml')) +
                  glob.glob(os.path.join(root, 'tests', 'tools', 'analyze', 'fixtures', '*.eml')))


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def body_of(mail):
    for sep in (b'\r\n\r\n', b'\n\n'):
        at = mail.find(sep)
        if at >= 0:
            return mail[at + len(sep):]
    return b''


URL = re.compile(rb'''(?:https?:|www\.)[^\s"'<>()]*''', re.I)


def seeds(root, target):
    mail_files = [read(p) for p in mails(root)]
    tests = os.path.join(root, 'tests')
    if target in ('mail_analysis', 'mime_message'):
        yield from mail_files
        for path in glob.glob(os.path.join(tests, 'mail', 'mime', '*.cpp')) + \
                glob.glob(os.path.join(tests, 'mail', 'mail_item', '*.cpp')):
            for text in literals(path):
                if '\n' in text and ':' in text:
                    yield text.encode('utf-8', 'surrogatepass')
    elif target == 'html_links':
        yield from (body_of(m) for m in mail_files)
        for name in ('html_links_test.cpp', 'evaluation_test.cpp', 'html_entities_test.cpp'):
            for text in literals(os.path.join(tests, 'mail', 'links', name)):
                if '<' in text or '&' in text:
                    yield text.encode('utf-8', 'surrogatepass')
    elif target == 'host_rules':
        for m in mail_files:
            yield from URL.findall(m)
        for name in ('host_rules_test.cpp', 'ip_address_test.cpp', 'link_collection_test.cpp'):
            for text in literals(os.path.join(tests, 'mail', 'links', name)):
                if text:
                    yield text.encode('utf-8', 'surrogatepass')
    else:
        raise SystemExit('make_seeds.py: unknown target ' + target)
    own = os.path.join(root, 'tests', 'fuzz', 'seeds', target)
    for path in sorted(glob.glob(os.path.join(own, '*'))):
        yield read(path)


def main():
    root, target, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    count = 0
    for seed in seeds(root, target):
        if not seed:
            continue
        name = hashlib.sha1(seed).hexdigest()
        path = os.path.join(out, name)
        if not os.path.exists(path):
            with open(path, 'wb') as f:
                f.write(seed)
        count += 1
    print('fuzz: %d seeds for %s in %s' % (count, target, out))


if __name__ == '__main__':
    main()
