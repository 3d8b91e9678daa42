#!/usr/bin/env bash
# The import driver from outside: a generated medium added to a fresh
# installation directory prints "result 0" and fills the cache databases; a
# stop before the second file prints 1011 with its message and leaves no row;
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
