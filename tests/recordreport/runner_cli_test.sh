#!/usr/bin/env bash
# The report runner executable on golden scenarios: a built report prints
# RESULT 0, the title, LINES n and exactly the expected lines (exit 0); a
# refused report prints RESULT -9 with the device's text (exit 1); a bad
# request is a usage error (exit 2).
# Usage: runner_cli_test.sh RUNNER PYTHON SOURCE_DIR
set -euo pipefail
runner=$1 python=$2 src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden="$src/tests/golden/zelka"

run_scenario() {  # scenario -> $work/<scenario>.out, exit status in $status
  local s=$1
  mkdir -p "$work/$s"
  "$python" "$src/tools/recordfile_gen/recordfile_gen.py" "$golden/$s/records.json" "$work/$s" >/dev/null
  local fm
  fm=$(ls "$work/$s"/*.fm)
  status=0
  "$runner" "$fm" "$golden/$s/request.json" >"$work/$s.out" || status=$?
}

run_scenario one_section_detailed
[ "$status" -eq 0 ] || { echo "exit $status"; exit 1; }
head -n 1 "$work/one_section_detailed.out" | grep -qx 'RESULT 0'
sed -n 2p "$work/one_section_detailed.out" | grep -qx 'TITLE FISKALNY RAPORT OKRESOWY'
n=$(wc -l <"$golden/one_section_detailed/expected.txt")
sed -n 3p "$work/one_section_detailed.out" | grep -qx "LINES $n"
tail -n +4 "$work/one_section_detailed.out" | diff - "$golden/one_section_detailed/expected.txt"

run_scenario no_vat_record
[ "$status" -eq 1 ] || { echo "exit $status"; exit 1; }
grep -qx 'RESULT -9' "$work/no_vat_record.out"
grep -qx 'ERROR Brak danych w podanym okresie.' "$work/no_vat_record.out"
grep -qx 'LINES 0' "$work/no_vat_record.out"

echo '{"kindValue": "x"}' >"$work/bad.json"
status=0
"$runner" "$(ls "$work/one_section_detailed"/*.fm)" "$work/bad.json" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "bad request: exit $status"; exit 1; }
echo OK
