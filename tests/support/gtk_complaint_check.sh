#!/usr/bin/env bash
# The GUI test main's watch of GTK's complaints (test_main_gui.cpp), over the
# probe's tests (gtk_complaint_probe.cpp): a Gtk warning or a Gdk critical
# written inside a test fails that test and no other; one written before the
# first test or after the last fails the run while every test passes; a run
# without one passes. Runs on the display of its caller (with-xvfb.sh).
# Usage: gtk_complaint_check.sh PROBE
set -uo pipefail
probe=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

# expect NAME STATUS(0|fail) ENV FILTER REGEX...: runs the probe's tests that
# FILTER names with the environment ENV ("-" for none); its status is 0 or
# not, and its output has a line matching each REGEX.
expect() {
  local name=$1 want=$2 env=$3 filter=$4
  shift 4
  local status=0
  if [ "$env" = - ]; then
    "$probe" --gtest_filter="$filter" > "$out" 2>&1 || status=$?
  else
    env "$env" "$probe" --gtest_filter="$filter" > "$out" 2>&1 || status=$?
  fi
  local ok=1
  if [ "$want" = 0 ] && [ "$status" != 0 ]; then ok=0; fi
  if [ "$want" = fail ] && [ "$status" = 0 ]; then ok=0; fi
  local regex
  for regex in "$@"; do
    grep -Eq -- "$regex" "$out" || ok=0
  done
  if [ "$ok" = 0 ]; then
    echo "FAIL: $name (status $status):" >&2
    sed 's/^/  | /' "$out" >&2
    failures=$((failures + 1))
  fi
}

expect "a run without a complaint passes" 0 - 'GtkComplaintProbe.Quiet' \
  '^\[  PASSED  \] 1 test'
expect "a Gtk warning fails its own test only" fail - 'GtkComplaintProbe.Warning:GtkComplaintProbe.Quiet' \
  '^\[  FAILED  \] GtkComplaintProbe.Warning' '^\[       OK \] GtkComplaintProbe.Quiet' \
  'GTK complained: .*Gtk-WARNING \*\*.*Negative content width'
expect "a Gdk critical fails its test" fail - 'GtkComplaintProbe.Critical' \
  '^\[  FAILED  \] GtkComplaintProbe.Critical' 'GTK complained: .*Gdk-CRITICAL \*\*'
for when in before after; do
  expect "a warning $when the tests fails the run" fail "GTK_COMPLAINT_PROBE_OUTSIDE=$when" 'GtkComplaintProbe.Quiet' \
    '^\[  PASSED  \] 1 test' 'GTK complained outside any test: .*Gtk-WARNING \*\*.*Negative content width'
done

if [ "$failures" != 0 ]; then
  exit 1
fi
echo "GTK's complaints: each fails its test or the run"
