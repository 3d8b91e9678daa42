#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test tier:
#   1. house rules (formatting, literal rule)
#   2. the engine under the address and undefined-behaviour sanitizers
#   3. the fuzz targets (clang, libFuzzer), each for a bounded time
#   4. the full build: gui, slow and script tests, and the quick tests the
#      sanitizer build does not have
# Each test is built and run once. Each phase prints its elapsed and
# processor seconds as it ends, and a table of every phase closes the run
# (also when a phase fails), followed by each tier's ctest summary.
#
# The builds here are only tested, never debugged or shipped: they link with
# lld and carry line tables instead of full debug information, and the full
# build's test code is not optimised (cmake/BuildSpeed.cmake). The programs'
# code is the same; scripts/run.sh builds build/ again with the defaults.
# They build the target merak_tested: everything but the benchmarks, which
# no test runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)
fast=(-DMERAK_LINKER=lld -DMERAK_DEBUG_INFO=lines)

phases=()
summary=""
times_file=$(mktemp)
# Processor seconds of the finished children so far: bash's `times`, run in
# this shell (a subshell would count only its own children).
cpu_seconds() {
  times > "$times_file"
  awk 'function sec(t,  m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t }
       NR == 2 { printf "%.1f", sec($1) + sec($2) }' "$times_file"
}
# phase NAME COMMAND...: runs the command, prints its times and keeps them
# for the table.
phase() {
  local name=$1
  shift
  local start status=0
  start=$(date +%s.%N)
  cpu_seconds > "$times_file.before"
  "$@" || status=$?
  cpu_seconds > "$times_file.after"
  local elapsed cpu
  elapsed=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
  cpu=$(awk -v a="$(cat "$times_file.before")" -v b="$(cat "$times_file.after")" 'BEGIN { printf "%.1f", b - a }')
  phases+=("$(printf '%-24s %8s %8s' "$name" "$elapsed" "$cpu")")
  echo "== phase \"$name\" took $elapsed s ($cpu s of processor time), exit status $status"
  return $status
}
report() {
  rm -f "$times_file" "$times_file.before" "$times_file.after"
  [ ${#phases[@]} -gt 0 ] || return 0
  echo
  echo "== phase times on $jobs cores, in seconds"
  printf '%-24s %8s %8s\n' phase elapsed cpu
  printf '%s\n' "${phases[@]}"
  printf '%s\n' "${phases[@]}" | awk '{ e += $(NF-1); c += $NF } END { printf "%-24s %8.1f %8.1f\n", "total", e, c }'
  if [ -n "$summary" ]; then
    echo "$summary"
  fi
}
trap report EXIT

# tier_tests TIER DIR CTEST-ARGS...: runs ctest in DIR and keeps its summary
# line for the table.
tier_tests() {
  local tier=$1 dir=$2
  shift 2
  local log
  log=$(mktemp)
  local status=0
  (cd "$dir" && ctest --output-on-failure "$@") 2>&1 | tee "$log" || status=$?
  local line
  line=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  summary+="${summary:+$'\n'}$tier: ${line:-no summary}"
  rm -f "$log"
  return $status
}

# configure_build DIR CMAKE-ARGS...: configures DIR and builds what its tests
# need there.
configure_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" && cmake --build "$dir" -j "$jobs" --target merak_tested
}

phase install bash scripts/install-deps.sh
phase lint bash scripts/lint.sh

phase "asan configure+build" configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMERAK_SANITIZE=ON \
  -DMERAK_ENGINE_ONLY=ON "${fast[@]}"
phase "asan tests" tier_tests "sanitizer tier" build-asan -j "$jobs" -L quick --timeout 900

phase "fuzz configure+build" bash -c "CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERAK_SANITIZE=ON -DMERAK_ENGINE_ONLY=ON -DMERAK_FUZZ=ON ${fast[*]} &&
  cmake --build build-fuzz -j $jobs --target merak_fuzzers"
phase "fuzz tier" tier_tests "fuzz tier" build-fuzz -j "$jobs" -L fuzz --timeout 1800 --no-tests=ignore

# The full build's own test code compiles unoptimised (the sanitizer build's
# is anyway); the programs and libraries under test keep the build type's.
# It leaves out the quick tests the sanitizer build has just passed
# (MERAK_SANITIZED_TESTS in tests/CMakeLists.txt): the window, slow and
# script tests run here, and the quick tests that build has not.
sanitized=$(cd build-asan && ctest -N -L quick | sed -n 's/^ *Test *#[0-9]*: //p' | paste -sd ';' -)
phase "full configure+build" configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${fast[@]}" \
  -DMERAK_TEST_CODE_OPT=-O0 "-DMERAK_SANITIZED_TESTS=$sanitized"
# Two more tests than cores: the window-manager and restart tests spend most
# of their time waiting for windows, and a core would idle meanwhile.
phase "full tests" tier_tests "full tier" build -j "$((jobs + 2))" --timeout 900
