#!/usr/bin/env bash
# The report runner executable on record files of golden scenarios: a built
# report prints "result: 0", "title: ..." and exactly the expected lines; a
# refused one "result: -9" and "error: " with the device's text; a record
# file that does not load is an error of the run (exit 2).
# Usage: runner_cli_test.sh RUNNER PYTHON SOURCE_DIR
set -euo pipefail
runner=$1 python=$2 src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden="$src/tests/golden/zelka"

# The runner's arguments for a scenario's request.json, one per line.
arguments() {
  "$python" - "$1" <<'PY'
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
out = ["--class", r["className"], "--flags", r["flagsValue"], "--now", r["now"]]
if r["kindValue"] == 1:
    out += ["--dates", r["from"][:10], r["to"][:10]]
else:
    out += ["--numbers", str(r["fromNumber"]), str(r["toNumber"])]
if r["detailedValue"] & 1:
    out.append("--detailed")
print("\n".join(out))
PY
}

run_scenario() {  # scenario -> $work/<scenario>.out
  local s=$1
  mkdir -p "$work/$s"
  "$python" "$src/tools/recordfile_gen/recordfile_gen.py" "$golden/$s/records.json" "$work/$s" >/dev/null
  local fm args
  fm=$(ls "$work/$s"/*.fm)
  mapfile -t args < <(arguments "$golden/$s/request.json")
  "$runner" --data "$fm" "${args[@]}" >"$work/$s.out"
}

run_scenario one_section_detailed
sed -n 1p "$work/one_section_detailed.out" | grep -qx 'result: 0'
sed -n 2p "$work/one_section_detailed.out" | grep -qx 'title: FISKALNY RAPORT OKRESOWY'
tail -n +3 "$work/one_section_detailed.out" | diff - "$golden/one_section_detailed/expected.txt"

run_scenario no_vat_record
sed -n 1p "$work/no_vat_record.out" | grep -qx 'result: -9'
sed -n 2p "$work/no_vat_record.out" | grep -qx 'error: Brak danych w podanym okresie.'
[ "$(wc -l <"$work/no_vat_record.out")" -eq 2 ]

echo "not a record file" >"$work/bad.fm"
status=0
"$runner" --data "$work/bad.fm" --class ZELKA_K10 --numbers 1 2 >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "bad file: exit $status"; exit 1; }
echo OK
