#!/usr/bin/env bash
# Makes the test certificates of the web-service stand-in in OUTDIR:
#   ca.pem, ca.der       the test CA (the tests add ca.der to the Wine prefix's ROOT store)
#   localhost.pem/.key   "localhost", issued by the test CA
#   other.pem/.key       "other.example", issued by the test CA (a name the client did not ask)
#   rogue_localhost.pem/.key  "localhost", issued by a CA that no store knows
# Made once per build folder; the keys are for tests only.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make_ca() {  # name subject
  openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 3650 -keyout "$1.key" -out "$1.pem" \
    -subj "/CN=$2" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

make_server() {  # stem dns-name ca
  openssl req -newkey rsa:2048 -sha256 -nodes -keyout "$1.key" -out "$tmp/$1.csr" \
    -subj "/CN=$2" 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:%s\n' "$2" >"$tmp/$1.ext"
  openssl x509 -req -in "$tmp/$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial \
    -CAserial "$tmp/$(basename "$3").srl" -days 825 -sha256 -extfile "$tmp/$1.ext" -out "$1.pem" 2>/dev/null
}

make_ca ca "Baitward Test CA"
make_ca "$tmp/rogue_ca" "Unknown Test CA"
make_server localhost localhost ca
make_server other other.example ca
make_server rogue_localhost localhost "$tmp/rogue_ca"
openssl x509 -in ca.pem -outform der -out ca.der
