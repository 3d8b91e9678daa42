#!/usr/bin/env bash
# The report runner's command line: a report by numbers and by dates from a
# plain image with its .hdr, a refused range, wrong command lines, and the
# usage asked for.
# Usage: runner_cli_test.sh RUNNER PYTHON SOURCE_DIR
set -u
runner=$1 python=$2 src=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

scenario=$src/tests/golden/image/std_one_section
"$python" "$src/tools/fmimage_gen/fmimage_gen.py" "$scenario/image.json" "$dir/image.bin" || fail "generator"
cp "$scenario/hdr.txt" "$dir/image.hdr"

out=$("$runner" --data "$dir/image.bin" --class DevMurvaQT --flags FLAG_KOD_ZEROWANIA --numbers 1 3 --detailed \
      --now "2017-03-10 14:25:36") || fail "report by numbers exited $?"
[ "$(printf '%s\n' "$out" | sed -n 1p)" = "result: 0" ] || fail "result line: $out"
[ "$(printf '%s\n' "$out" | sed -n 2p)" = "title: FISKALNY RAPORT OKRESOWY" ] || fail "title line"
diff <(printf '%s\n' "$out" | tail -n +3) <(tr -d '\r' < "$scenario/expected.txt") > /dev/null || fail "lines differ"

out=$("$runner" --data "$dir/image.bin" --class DevMurvaQT --numbers 9 9 --now "2017-03-10 14:25:36") || fail "refused run exited $?"
[ "$out" = $'result: -9\nerror: Brak danych w podanym okresie.' ] || fail "refused run: $out"

out=$("$runner" --data "$dir/image.bin" --class DevMurvaQT --dates 2017-03-01 2017-03-31) || fail "by dates exited $?"
[ "$(printf '%s\n' "$out" | sed -n 2p)" = "title: NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY" ] || fail "summary title: $out"

for args in "--class DevMurvaQT --numbers 1 3" \
            "--data $dir/image.bin --numbers 1 3" \
            "--data $dir/image.bin --class DevMurvaQT" \
            "--data $dir/image.bin --class DevMurvaQT --numbers 1" \
            "--data $dir/image.bin --class DevMurvaQT --dates 2017-03-01 2017-13-01" \
            "--data $dir/image.bin --class DevMurvaQT --numbers 1 3 --flags FLAG_NOPE" \
            "--data $dir/image.bin --class DevUnknown --numbers 1 3" \
            "--data $dir/missing.bin --class DevMurvaQT --numbers 1 3" \
            "--data $dir/image.bin --class DevMurvaQT --numbers 1 3 --now yesterday"; do
  # shellcheck disable=SC2086
  "$runner" $args > /dev/null 2>&1
  [ $? -eq 2 ] || fail "expected exit 2 for: $args"
done
# --help and -h: the usage on standard output, nothing on standard error,
# exit 0, also among other arguments.
for args in "--help" "-h" "--data $dir/image.bin --help"; do
  # shellcheck disable=SC2086
  out=$("$runner" $args 2>"$dir/help.err") || fail "help exited $? for: $args"
  [ "$(printf '%s\n' "$out" | sed -n 1p | cut -c1-27)" = "usage: merak_report_runner " ] || fail "help: $out"
  printf '%s\n' "$out" | grep -q -- "--numbers FROM TO" || fail "help without the options: $out"
  [ ! -s "$dir/help.err" ] || fail "help wrote to standard error"
done
echo "runner command line: 1 passed, 0 failed"
