#!/usr/bin/env bash
# The report runner executable on record files of golden scenarios: a built
# report prints "result: 0", "title: ..." and exactly the expected lines; a
# refused one "result: -9" and "error: " with the device's text; a record
# file that does not load is an error of the run (exit 2); the data load
# whatever the header file beside them holds (printer codes and control
# bytes not printed; a header file that is plainly none left out with a
# warning on standard error).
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

# A device header with an ESC attribute pair and a byte that Windows-1250
# decodes to a C1 control, as the program saves it.
mkdir -p "$work/codes"
"$python" - "$golden/one_section_detailed/records.json" "$work/codes/desc.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
d.pop("header", None)
d["headerText"] = "\u001b!\u0010SKLEP \u0081X"
json.dump(d, open(sys.argv[2], "w", encoding="utf-8"))
PY
"$python" "$src/tools/recordfile_gen/recordfile_gen.py" "$work/codes/desc.json" "$work/codes" >/dev/null
fm=$(ls "$work/codes"/*.fm)
mapfile -t args < <(arguments "$golden/one_section_detailed/request.json")
"$runner" --data "$fm" "${args[@]}" >"$work/codes.out" 2>"$work/codes.err"
sed -n 1p "$work/codes.out" | grep -qx 'result: 0'
sed -n 3p "$work/codes.out" | grep -qx 'SKLEP X'
if LC_ALL=C grep -qP '[\x01-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]' "$work/codes.out"; then
  echo "a control character in the report"
  exit 1
fi
[ ! -s "$work/codes.err" ]

# A header file of 20 MB in one line: the data load, the header is left out
# and named.
head -c $((20 << 20)) /dev/zero | tr '\0' x >"${fm%.fm}.hdr"
"$runner" --data "$fm" "${args[@]}" >"$work/big.out" 2>"$work/big.err"
sed -n 1p "$work/big.out" | grep -qx 'result: 0'
grep -q "^warning: Plik nagłówka .* nie jest nagłówkiem urządzenia (ma 20971520 bajtów" "$work/big.err"
if grep -q 'SKLEP' "$work/big.out"; then
  echo "the header of a file that is no header was printed"
  exit 1
fi

echo "not a record file" >"$work/bad.fm"
status=0
"$runner" --data "$work/bad.fm" --class ZELKA_K10 --numbers 1 2 >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "bad file: exit $status"; exit 1; }
echo OK
