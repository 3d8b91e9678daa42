#!/usr/bin/env bash
# The import driver from outside: a generated medium added to a fresh
# installation directory prints "result 0" and fills the cache databases; a
# medium with a damaged day file is stored without it and ends with its own
# exit status, 3, and a whole copy added next completes the volume (exit 0);
# a medium whose every day file is damaged stores nothing and fails (exit 1,
# 1018), leaving no registry or database behind;
# a stop before the second file prints 1011 with its message and leaves no row;
# a bad argument is a usage error.
# Usage: driver_check.sh PYTHON GENERATOR_DIR KEY_DIR IMPORT_DRIVER
set -euo pipefail
python=$1 gen=$2 keys=$3 driver=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$python" "$gen/medium_gen.py" --description "$gen/examples/basic.json" --out "$work/medium" --keys "$keys"

mkdir -p "$work/install/cache"
out=$("$driver" "$work/install" "$work/medium") || fail "driver exit status $?: $out"
[ "$out" = "result 0" ] || fail "unexpected output: $out"
[ "$(sqlite3 "$work/install/cache/ABC1234567.sq1" 'SELECT count(*) FROM cache;')" = 13 ] || fail "documents"
[ "$(sqlite3 "$work/install/cache/registry.sq3" 'SELECT volumeid, iscached FROM volumes ORDER BY volumeid;')" = \
  "$(printf '1|0\n2|1')" ] || fail "volumes"

"$python" "$gen/medium_gen.py" --description "$gen/examples/basic.json" --out "$work/damaged" --keys "$keys" \
  --damage flip-byte:day:42
mkdir -p "$work/partial/cache"
status=0
out=$("$driver" "$work/partial" "$work/damaged") || status=$?
[ "$status" = 3 ] || fail "partial add: exit status $status: $out"
[ "$(printf '%s\n' "$out" | head -1)" = "result 0" ] || fail "partial add: $out"
printf '%s\n' "$out" | grep -q "0042.day" || fail "partial add: the rejected file is not named: $out"
[ "$(sqlite3 "$work/partial/cache/registry.sq3" 'SELECT iscached FROM volumes WHERE volumeid=2;')" = 2 ] ||
  fail "partial add: volume not partial"
out=$("$driver" "$work/partial" "$work/medium") || fail "completing add: exit status $?: $out"
[ "$out" = "result 0" ] || fail "completing add: $out"
[ "$(sqlite3 "$work/partial/cache/ABC1234567.sq1" 'SELECT count(*) FROM cache;')" = 13 ] || fail "completed rows"
[ "$(sqlite3 "$work/partial/cache/registry.sq3" 'SELECT iscached FROM volumes WHERE volumeid=2;')" = 1 ] ||
  fail "completed volume not complete"

"$python" "$gen/medium_gen.py" --description "$gen/examples/basic.json" --out "$work/refused" --keys "$keys" \
  --damage flip-byte:day:41 --damage flip-byte:day:42 --damage flip-byte:day:43
mkdir -p "$work/nothing/cache"
status=0
out=$("$driver" "$work/nothing" "$work/refused") || status=$?
[ "$status" = 1 ] || fail "add of no document: exit status $status: $out"
[ "$(printf '%s\n' "$out" | head -1)" = "result 1018" ] || fail "add of no document: $out"
[ "$(ls "$work/nothing/cache")" = archive.lock ] || fail "add of no document left: $(ls "$work/nothing/cache")"

mkdir -p "$work/stopped/cache"
status=0
out=$("$driver" --stop-at-file 1 "$work/stopped" "$work/medium") || status=$?
[ "$status" = 1 ] || fail "stopped add: exit status $status"
[ "$(printf '%s\n' "$out" | head -1)" = "result 1011" ] || fail "stopped add: $out"
printf '%s\n' "$out" | grep -q "przerwane" || fail "stopped add: no message: $out"
[ "$(sqlite3 "$work/stopped/cache/ABC1234567.sq1" 'SELECT count(*) FROM cache;')" = 0 ] || fail "stopped rows"

status=0
"$driver" "$work/nowhere" "$work/medium" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "missing cache directory: exit status $status"
echo OK
