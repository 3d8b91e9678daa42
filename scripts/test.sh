#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test tier:
#   1. house rules (formatting, literal rule)
#   2. the engine under the address and undefined-behaviour sanitizers
#      (build-asan/, clang): its quick tests
#   3. the fuzz targets of the same build (libFuzzer), each for a bounded
#      time
#   4. the full build (build-full/): gui, slow and script tests, the quick
#      tests the sanitizer build does not have, and the quick tests marked
#      optimised (the golden reports, the device cases) once more, against
#      the code as users run it
# Each build has a directory of its own; build/ is the developer's and the
# run command's, and this command never touches it. Each test is built and
# run once, but for the optimised ones. A failing phase ends the command
# with its status. Each phase prints its elapsed and processor seconds as it
# ends, and a table of every phase closes the run (also when a phase fails),
# followed by each tier's ctest summary.
#
# The builds here are only tested, never debugged or shipped: they link with
# lld and carry line tables instead of full debug information, and the full
# build's test code is not optimised (cmake/BuildSpeed.cmake). The programs'
# code is the same. They build the target merak_tested: everything but the
# benchmarks, which no test runs.
#
# Sourced (tests/testcommand), it only defines the functions and settings
# below; run, it runs main.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
fast=(-DMERAK_LINKER=lld -DMERAK_DEBUG_INFO=lines)

# The tiers' build directories and configurations. The sanitizer build is
# also the fuzz build (clang, which has libFuzzer): the engine compiles once
# for both tiers, at -O1 (the sanitizers' usual level; asserts stay on). In
# both builds the tests' own code compiles unoptimised; the programs and
# libraries under test keep the build's level.
asan_dir=build-asan
full_dir=build-full
asan_args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
           "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DMERAK_SANITIZE=ON -DMERAK_ENGINE_ONLY=ON
           -DMERAK_FUZZ=ON "${fast[@]}" -DMERAK_TEST_CODE_OPT=-O0)
full_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "${fast[@]}" -DMERAK_TEST_CODE_OPT=-O0)
# The tests the sanitizer tier runs.
asan_tier=(-L quick)

phases=()
summary=""
times_file=""
# Processor seconds of the finished children so far: bash's `times`, run in
# this shell (a subshell would count only its own children).
cpu_seconds() {
  times > "$times_file"
  awk 'function sec(t,  m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t }
       NR == 2 { printf "%.1f", sec($1) + sec($2) }' "$times_file"
}
# phase NAME COMMAND...: runs the command, prints its times and keeps them
# for the table; returns the command's status.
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

# tier_tests TIER DIR CTEST-ARGS...: runs ctest in DIR and keeps its summary
# line for the table; returns ctest's status.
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

# configure_asan DIR [CMAKE-ARGS...], configure_full DIR [CMAKE-ARGS...]:
# configure the build directory DIR as the sanitizer or the full build.
configure_asan() {
  local dir=$1
  shift
  # A directory configured earlier with another compiler (CMake keeps the
  # first one) is configured afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S "$here" -B "$dir" -G Ninja "${asan_args[@]}" "$@"
}
configure_full() {
  local dir=$1
  shift
  cmake -S "$here" -B "$dir" -G Ninja "${full_args[@]}" "$@"
}

# configure_build CONFIGURE DIR [CMAKE-ARGS...]: configures DIR with the
# function CONFIGURE and builds what its tests need there.
configure_build() {
  local configure=$1 dir=$2
  shift 2
  "$configure" "$dir" "$@" && cmake --build "$dir" -j "$jobs" --target merak_tested
}

# test_names DIR CTEST-ARGS...: the names of the tests that ctest with these
# arguments runs in DIR, one a line.
test_names() {
  local dir=$1
  shift
  (cd "$dir" && ctest -N "$@") | sed -n 's/^ *Test *#[0-9]*: //p'
}

# sanitized_tests DIR: the tests of the sanitizer tier of the build in DIR,
# as a CMake list: the full build leaves them out (MERAK_SANITIZED_TESTS in
# tests/CMakeLists.txt), but for those marked optimised.
sanitized_tests() {
  test_names "$1" "${asan_tier[@]}" | paste -sd ';' -
}

main() {
  cd "$here"
  times_file=$(mktemp)
  trap report EXIT

  phase install bash scripts/install-deps.sh
  phase lint bash scripts/lint.sh

  phase "asan configure+build" configure_build configure_asan "$asan_dir"
  # One more test than cores: the archive's tests wait for the disk to sync
  # their databases' commits, and a core would idle meanwhile.
  phase "asan tests" tier_tests "sanitizer tier" "$asan_dir" -j "$((jobs + 1))" "${asan_tier[@]}" --timeout 900
  phase "fuzz tier" tier_tests "fuzz tier" "$asan_dir" -j "$jobs" -L fuzz --timeout 1800

  local sanitized
  sanitized=$(sanitized_tests "$asan_dir")
  phase "full configure+build" configure_build configure_full "$full_dir" "-DMERAK_SANITIZED_TESTS=$sanitized"
  # Two more tests than cores: the window-manager and restart tests spend
  # most of their time waiting for windows, and a core would idle meanwhile.
  phase "full tests" tier_tests "full tier" "$full_dir" -j "$((jobs + 2))" --timeout 900
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
