#!/usr/bin/env bash
# The test command's own logic (scripts/test.sh):
#   - over the miniature project mini/ (a copy of the command beside it, its
#     installation and house-rule steps stubbed): a green run runs every test
#     once (an optimised one twice, in the sanitizer and the full tier; a
#     fuzz target in the fuzz tier, and its seeds replayed in the full
#     tier); a tier with a failing test ends the command with a non-zero
#     status, no later tier runs, and the closing table names the failure;
#   - over this source tree, configured as the command configures it (its
#     own functions, sourced): the full build's tests and the sanitizer
#     tier's are every registered test, and only the optimised ones are in
#     both; test names are unique (the full build leaves tests out by name);
#     the shards of one executable have one total and the indexes 0 to n-1,
#     so that together they run each of its cases once (GoogleTest runs case
#     k in the shard k mod n).
# Usage: test_command_check.sh SOURCE_DIR WORK_DIR PYTHON
set -euo pipefail
src=$1 work=$2 python=$3
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ---- The command over the miniature project

# mini_run NAME [TEST]: runs a copy of the command over a copy of the
# miniature project in $work/NAME, with TEST failing; its output goes to
# $work/NAME.out, its exit status to $status.
mini_run() {
  local tree=$work/$1
  mkdir -p "$tree/scripts" "$tree/ran"
  cp "$src/scripts/test.sh" "$tree/scripts/test.sh"
  printf '#!/usr/bin/env bash\nexit 0\n' > "$tree/scripts/install-deps.sh"
  cp "$tree/scripts/install-deps.sh" "$tree/scripts/lint.sh"
  cp "$src/tests/testcommand/mini/CMakeLists.txt" "$tree/CMakeLists.txt"
  if [ -n "${2:-}" ]; then
    touch "$tree/fail-$2"
  fi
  status=0
  bash "$tree/scripts/test.sh" > "$work/$1.out" 2>&1 || status=$?
}

# runs NAME TEST: how many times TEST ran in the run NAME.
runs() {
  if [ -f "$work/$1/ran/$2" ]; then
    wc -l < "$work/$1/ran/$2" | tr -d ' '
  else
    echo 0
  fi
}

# expect_runs NAME TEST COUNT
expect_runs() {
  local got
  got=$(runs "$1" "$2")
  [ "$got" = "$3" ] || fail "run $1: test $2 ran $got times, expected $3 (see $work/$1.out)"
}

# expect_line NAME REGEX: the output of the run NAME has a line matching it.
expect_line() {
  grep -Eq "$2" "$work/$1.out" || fail "run $1: no line matches '$2' (see $work/$1.out)"
}

mini_run green
[ "$status" = 0 ] || fail "run green: status $status, expected 0 (see $work/green.out)"
expect_runs green engine 1
expect_runs green golden 2
expect_runs green target_fuzz 2
expect_runs green window 1
expect_runs green sweep 1
expect_line green '^sanitizer tier: 100% tests passed'
expect_line green '^fuzz tier: 100% tests passed'
expect_line green '^full tier: 100% tests passed'

# Each tier failing in turn: the command ends there, non-zero.
# tier | failing test | tests of the later tiers
for case in "sanitizer|engine|target_fuzz window sweep" "fuzz|target_fuzz|window sweep" "full|window|"; do
  IFS='|' read -r tier test later <<< "$case"
  mini_run "$tier-fails" "$test"
  [ "$status" != 0 ] || fail "run $tier-fails: a failing $tier tier ended the command with status 0"
  expect_runs "$tier-fails" "$test" 1
  for other in $later; do
    expect_runs "$tier-fails" "$other" 0
  done
  expect_line "$tier-fails" "^$tier tier: [0-9]+% tests passed, 1 tests failed"
  expect_line "$tier-fails" '^== phase times'
done

# ---- The command's builds of this tree (configured only)

# shellcheck source=../../scripts/test.sh
source "$src/scripts/test.sh"
# configure_or_stop CONFIGURE NAME CMAKE-ARGS...: configures $work/NAME with
# the command's function CONFIGURE.
configure_or_stop() {
  local configure=$1 name=$2
  shift 2
  if ! "$configure" "$work/$name" "$@" > "$work/$name.log" 2>&1; then
    fail "the build $name does not configure (see $work/$name.log)"
    exit 1
  fi
}
configure_or_stop configure_asan asan
# Every test, as a developer's build registers them; then the same build
# directory as the command's full build.
configure_or_stop configure_full full -DMERAK_SANITIZED_TESTS=
test_names "$work/full" | sort > "$work/all.names"
test_names "$work/full" -L optimised | sort > "$work/optimised.names"
(cd "$work/full" && ctest --show-only=json-v1) > "$work/all.json"
configure_or_stop configure_full full "-DMERAK_SANITIZED_TESTS=$(sanitized_tests "$work/asan")"

test_names "$work/asan" "${asan_tier[@]}" | sort > "$work/asan.names"
test_names "$work/full" | sort > "$work/full.names"
[ -s "$work/all.names" ] || fail "no test is registered"
[ -s "$work/optimised.names" ] || fail "no test is marked optimised"

duplicates=$(uniq -d "$work/all.names")
[ -z "$duplicates" ] || fail "test names registered more than once: $(echo $duplicates)"
missing=$(sort -u "$work/asan.names" "$work/full.names" | comm -23 "$work/all.names" -)
[ -z "$missing" ] || fail "tests that neither the sanitizer tier nor the full build runs: $(echo $missing)"
twice=$(comm -12 "$work/asan.names" "$work/full.names" | comm -3 - "$work/optimised.names")
[ -z "$twice" ] || fail "tests run in both tiers, or optimised tests not run in both: $(echo $twice)"

"$python" - "$work/all.json" <<'EOF' || fail "the shards of an executable are not its cases once each"
import collections, json, re, sys

groups = collections.defaultdict(list)
for test in json.load(open(sys.argv[1]))["tests"]:
    m = re.fullmatch(r"(.+)_([0-9]+)of([0-9]+)", test["name"])
    if not m:
        continue
    env = {}
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            env = dict(v.split("=", 1) for v in prop["value"])
    groups[m.group(1)].append((int(m.group(3)), env, test.get("command")))
bad = []
for name, shards in sorted(groups.items()):
    n = shards[0][0]
    totals = {env.get("GTEST_TOTAL_SHARDS") for _, env, _ in shards}
    indexes = sorted(int(env.get("GTEST_SHARD_INDEX", "-1")) for _, env, _ in shards)
    commands = {json.dumps(command) for _, _, command in shards}
    if len(shards) != n or totals != {str(n)} or indexes != list(range(n)) or len(commands) != 1:
        bad.append("%s: %d shards of %d, totals %s, indexes %s" % (name, len(shards), n, sorted(totals), indexes))
if not groups:
    bad.append("no sharded test")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
EOF

if [ "$failures" != 0 ]; then
  exit 1
fi
echo "the test command's tiers and builds: as expected"
