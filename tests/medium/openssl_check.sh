#!/usr/bin/env bash
# Checks the medium generator's signatures with openssl and shell tools
# alone: every digest is rebuilt here from the file formats (identity file:
# the file; current.dat, history.dat: file + unique number + volume LE32;
# NNNN.day: file + unique number + NNNN LE32; end.sig: the first 64 bytes of
# every *.day's signature in sorted path order) and verified against the
# public half of the key that signed it, so the generator and the program
# cannot share one misreading of the rules.
# Usage: openssl_check.sh PYTHON GENERATOR_DIR KEY_DIR
set -euo pipefail
py=$1
gen=$2
keys=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A failure is noted in a file: expect runs at the end of pipelines, in a subshell.
failed="$work/failed"

for k in key1 key2 foreign; do
  openssl rsa -in "$keys/medium_$k.pem" -pubout -out "$work/$k.pub" 2>/dev/null
done

le32() {
  local v=$1
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) $(((v >> 24) & 255)))"
}

# verify PUBKEY SIGFILE: the data on stdin, hashed with SHA-1.
verify() {
  openssl dgst -sha1 -binary >"$work/digest"
  head -c 64 "$2" >"$work/sig"
  openssl pkeyutl -verify -pubin -inkey "$1" -pkeyopt digest:sha1 -in "$work/digest" \
    -sigfile "$work/sig" >/dev/null 2>&1
}

# expect WANT(ok|bad) WHAT PUBKEY SIGFILE < data
expect() {
  local want=$1 what=$2
  shift 2
  if verify "$@"; then got=ok; else got=bad; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: signature $got, expected $want" >&2
    touch "$failed"
  fi
}

# sig_of FILE: the file's signature file (extension replaced by sig, any case).
sig_of() {
  local f=$1 stem
  stem=${f%.*}
  for s in "$stem.sig" "$stem.SIG" "$stem.Sig"; do
    [ -f "$s" ] && { echo "$s"; return; }
  done
  echo "$stem.sig"
}

# check_medium DIR PUBKEY WANT: every signed file of the medium.
check_medium() {
  local m=$1 pub=$2 want=$3 ident un reg vol f name n
  ident=$(ls "$m" | grep -i -m1 -E '^(dunmar|start)\.dat$')
  expect "$want" "$m/$ident" "$pub" "$(sig_of "$m/$ident")" <"$m/$ident"
  un=$(head -c 16 "$m/$ident" | tail -c 12 | tr '\0' '\n' | head -n 1)
  reg=$(find "$m" -mindepth 1 -maxdepth 1 -type d -iname "$un")
  f=$(find "$reg" -maxdepth 1 -iname current.dat)
  vol=$(od -An -t d4 --endian=little -N 4 "$f" | tr -d ' ')
  for f in $(find "$reg" -maxdepth 1 -iname current.dat -o -maxdepth 1 -iname history.dat); do
    { cat "$f"; printf '%s' "$un"; le32 "$vol"; } | expect "$want" "$f" "$pub" "$(sig_of "$f")"
  done
  for f in $(find "$reg" -type f -iname '*.day'); do
    name=$(basename "$f")
    n=${name%%[!0-9]*}
    { cat "$f"; printf '%s' "$un"; le32 $((10#$n)); } | expect "$want" "$f" "$pub" "$(sig_of "$f")"
  done
  f=$(find "$reg" -maxdepth 1 -iname end.sig)
  if [ -n "$f" ]; then
    find "$reg" -type f -iname '*.day' | LC_ALL=C sort | while read -r d; do head -c 64 "$(sig_of "$d")"; done |
      expect "$want" "$f" "$pub" "$f"
  fi
}

generate() {
  "$py" "$gen/medium_gen.py" --keys "$keys" --out "$work/$1" --description "$gen/examples/$2" "${@:3}"
}

generate basic basic.json
generate closed closed.json
generate start start_nocode.json
generate upper closed.json --damage upper-names
generate second closed.json --damage second-key
generate foreign basic.json --damage wrong-key
generate flipped closed.json --damage flip-byte:day:421

check_medium "$work/basic" "$work/key1.pub" ok
check_medium "$work/closed" "$work/key1.pub" ok
check_medium "$work/start" "$work/key1.pub" ok
check_medium "$work/upper" "$work/key1.pub" ok
check_medium "$work/second" "$work/key2.pub" ok
check_medium "$work/foreign" "$work/foreign.pub" ok
# The same digests under the wrong public key must fail.
check_medium "$work/basic" "$work/foreign.pub" bad
check_medium "$work/foreign" "$work/key1.pub" bad
check_medium "$work/second" "$work/key1.pub" bad
# A flipped byte fails that one file only.
{ cat "$work/flipped/XYZ0000042/0421.day"; printf 'XYZ0000042'; le32 421; } |
  expect bad "flipped 0421.day" "$work/key1.pub" "$work/flipped/XYZ0000042/0421.sig"
{ cat "$work/flipped/XYZ0000042/0422.day"; printf 'XYZ0000042'; le32 422; } |
  expect ok "unflipped 0422.day" "$work/key1.pub" "$work/flipped/XYZ0000042/0422.sig"

# The generator refuses what it cannot write, with exit status 2.
for bad in "--damage no-such-switch" "--damage graphic-short:43" "--damage drop-day"; do
  if generate refused basic.json $bad 2>/dev/null; then
    echo "FAIL: generator accepted $bad" >&2
    touch "$failed"
  fi
  rm -rf "$work/refused"
done
mkdir -p "$work/full" && touch "$work/full/x"
if generate full basic.json 2>/dev/null; then
  echo "FAIL: generator wrote into a non-empty directory" >&2
  touch "$failed"
fi

if [ -e "$failed" ]; then
  exit 1
fi
echo "all generator signatures verified with openssl"
