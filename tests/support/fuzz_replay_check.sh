#!/usr/bin/env bash
# The replay of the fuzz targets' seeds (fuzz_replay_main.cpp) fails when it
# replays nothing: a seed path that does not exist, or a seed directory
# without a file, must not pass as a replay. Seeds in nested directories and
# seed files given by name are replayed, each once.
# Usage: fuzz_replay_check.sh <replay of fuzz_replay_probe.cpp>
set -u
probe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/merak-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "not ok - $*"; failures=$((failures + 1)); }

expect() {  # story expected-exit expected-output-line args...
  local story=$1 code=$2 line=$3
  shift 3
  local out rc
  out=$("$probe" "$@" 2>&1)
  rc=$?
  if [ "$rc" != "$code" ]; then
    fail "$story: exit code $rc, expected $code"
  elif ! printf '%s\n' "$out" | grep -qxF "$line"; then
    fail "$story: no line \"$line\" in: $out"
  else
    echo "ok - $story"
  fi
}

mkdir -p "$work/empty" "$work/seeds/nested"
printf 'abc' > "$work/seeds/one"
printf 'abcdefg' > "$work/seeds/nested/two"
printf 'xy' > "$work/three"

expect "a seed path that does not exist" 1 "no seed directory or file: $work/missing" "$work/missing"
expect "a seed directory without a file" 1 "no input was replayed" "$work/empty"
expect "no seed path at all" 1 "no input was replayed"
expect "one path missing among good ones" 1 "replayed 2 inputs" "$work/seeds" "$work/missing"
expect "nested seeds and a seed file" 0 "replayed 3 inputs" "$work/seeds" "$work/three"
expect "every seed given to the target" 0 "input of 7 bytes" "$work/seeds"

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
exit 0
