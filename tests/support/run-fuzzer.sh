#!/usr/bin/env bash
# Runs a libFuzzer target for a bounded time from a copy of its seeds.
# Usage: run-fuzzer.sh fuzzer corpus-dir seed-dir seconds
set -eu
fuzzer=$1 corpus=$2 seeds=$3 seconds=$4
# A wrong seed path must not pass as a run from nothing.
if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
  echo "no seeds in $seeds" >&2
  exit 1
fi
rm -rf "$corpus"
mkdir -p "$corpus"
cp -r "$seeds"/. "$corpus"/
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
  -print_final_stats=1 "$corpus"
