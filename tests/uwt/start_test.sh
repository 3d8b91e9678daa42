#!/usr/bin/env bash
# Black-box start-up of merak_uwt: every case runs the real program in a
# fresh temporary installation directory (its working directory, with the
# staged signed data and message catalogue) under the Xvfb of with-xvfb.sh,
# and checks the windows it shows and its exit code.
#
# Windows are found by their exact title and closed with merak_xwin, which
# sends WM_DELETE_WINDOW as a window manager's close button does: "delete"
# sends it once to the main dialog, which then asks "Czy zamknąć aplikację?"
# in a box titled "Pytanie"; "close" on that box answers it No (the dialog
# stays), and Return pressed in it (xdotool) answers Yes (the program ends,
# exit 0). "close" on the "Błąd krytyczny" box answers it, after which the
# program ends with its exit code. Every run is bounded by `timeout`, so a
# box that never appears or a program that never ends fails the case
# instead of hanging the test.
#
# Usage: start_test.sh <merak_uwt> <merak_xwin> <merak_signtool>
#                      <install private key> <foreign private key> <stage dir>
#                      <screenshot file>
set -u
prog=$1 xwin=$2 signtool=$3 key=$4 foreign=$5 stage=$6 screenshot=$7
if [ -z "$key" ] || [ ! -f "$key" ]; then
  echo "skipped: no installation private key in this build"
  exit 77
fi

window_timeout=30
run_timeout=60
# The session's locale variables of a run ("" keeps the test's own).
session=""
fatal_title=$(printf 'B\xc5\x82\xc4\x85d krytyczny')  # "Błąd krytyczny"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/merak-uwt-start-XXXXXX")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "not ok - $case: $*"; failures=$((failures + 1)); }

# make_jz, flip_byte
. "$(dirname "$0")/../support/signed_fixture.sh"

# A fresh installation directory with the staged data and catalogue.
new_install() {
  dir="$work/$1"
  mkdir -p "$dir"
  cp "$stage/caps.jz" "$stage/caps.sign" "$stage/devices.jz" "$stage/devices.sign" "$dir/"
  cp -r "$stage/locale" "$dir/"
}

start() {  # [arguments]
  # shellcheck disable=SC2086  # $session is a list of NAME=value words
  (cd "$dir" && exec env $session timeout -k 5 "$run_timeout" "$prog" "$@") > "$dir/program.out" 2>&1 &
  pid=$!
}

finish() {  # sets rc
  wait "$pid"
  rc=$?
  pid=""
  # GTK's complaints about the program's windows.
  if grep -E "(Gtk|Gdk)-(WARNING|CRITICAL)" "$dir/program.out" > "$dir/gtk.out"; then
    fail "GTK complained: $(head -n 3 "$dir/gtk.out")"
  fi
}

# The titles of the viewable windows that have one, one per line.
titles() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null
  done | sort -u
}

# Presses Return in the box titled $1 (its default button).
press_return() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  if [ -z "$id" ]; then
    fail "no box \"$1\""
    return 1
  fi
  timeout 20 xdotool windowfocus --sync "$id" key Return
}

# The main dialog titled $1 appears alone; closing is asked, No keeps the
# dialog, Yes ends the program with exit code 0.
expect_main_dialog() {  # title [screenshot]
  local size
  size=$("$xwin" delete "$1" "$window_timeout" 2> "$dir/xwin.err") || {
    fail "no window \"$1\" ($(cat "$dir/xwin.err"))"
    finish
    return
  }
  local w=${size%x*} h=${size#*x}
  if [ "$w" -lt 670 ] || [ "$h" -lt 570 ]; then fail "dialog $size, smaller than 670x570"; fi
  "$xwin" close "Pytanie" "$window_timeout" > /dev/null 2> "$dir/xwin.err" ||
    fail "no question before closing ($(cat "$dir/xwin.err"))"
  # Nothing else opened: no warning box about the locale or the catalogue
  # (the question answered is gone first).
  local seen i
  for i in $(seq 1 $((window_timeout * 5))); do
    titles | grep -qx "Pytanie" || break
    sleep 0.2
  done
  seen=$(titles | grep -v "^merak_uwt$" || true)
  [ "$seen" = "$1" ] || fail "windows shown: $(echo "$seen" | tr '\n' '|')"
  if [ -n "${2:-}" ]; then
    import -window "$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)" "$2" 2>/dev/null ||
      fail "no screenshot"
  fi
  "$xwin" delete "$1" "$window_timeout" > /dev/null 2> "$dir/xwin.err" ||
    fail "the dialog did not stay open after No ($(cat "$dir/xwin.err"))"
  press_return "Pytanie"
  finish
  [ "$rc" = 0 ] || fail "exit code $rc, expected 0"
  [ "$failures" = "$before" ] && echo "ok - $case"
}

# Waits until a window titled $1 is viewable; `seen` holds the titles of the
# viewable windows then (left out: the window GTK names after the program).
wait_for_title() {  # title
  local i
  for i in $(seq 1 $((window_timeout * 5))); do
    seen=$(titles | grep -v "^merak_uwt$" || true)
    grep -qxF "$1" <<< "$seen" && return 0
    sleep 0.2
  done
  return 1
}

# The box comes alone, before the main dialog was ever shown (no unfilled
# dialog behind it); answering it ends the program with the exit code.
expect_fatal() {  # exit code
  if wait_for_title "$fatal_title"; then
    [ "$seen" = "$fatal_title" ] || fail "windows shown with the box: $(echo "$seen" | tr '\n' '|')"
  fi
  "$xwin" close "$fatal_title" "$window_timeout" > /dev/null 2> "$dir/xwin.err" ||
    fail "no box \"$fatal_title\" ($(cat "$dir/xwin.err"))"
  finish
  [ "$rc" = "$1" ] || fail "exit code $rc, expected $1"
  [ "$failures" = "$before" ] && echo "ok - $case"
}

begin() { case=$1; before=$failures; new_install "$2"; }

caps_ok='{"version":"1.0","brand":"Xyz","devices":["MURVA_QT"]}'
devices_ok='{"catalog":[{"type":"tv","devices":[{"className":"MURVA_QT","devName":"Murva QT","connection":"RS232","protocolType":"PROTO_DUNMAR"}]}]}'

# ---- starts that show the main dialog --------------------------------------

begin "staged installation data: DUNMAR UWT, a command-line argument ignored" staged
start --unknown-option
expect_main_dialog "DUNMAR UWT" "$screenshot"

begin "brand of caps.jz in the title" brand
make_jz caps "$caps_ok"
start
expect_main_dialog "Xyz UWT"

begin "empty brand: DUNMAR" empty-brand
make_jz caps '{"version":"","brand":"","devices":[]}'
start
expect_main_dialog "DUNMAR UWT"

begin "no ./locale: the texts as written, no warning" no-locale
rm -rf "$dir/locale"
start
expect_main_dialog "DUNMAR UWT"

begin "malformed dump key: the program starts" bad-dump-key
make_jz caps '{"version":"1.0","brand":"Xyz","devices":["MURVA_QT"],"dumpKey":"not a key"}'
start
expect_main_dialog "Xyz UWT"

# ---- the session's locale ---------------------------------------------------

# As scripts/run.sh starts it, and in the same session on a system that
# lacks the Polish locale (LOCPATH names a directory without locales): the
# program starts alike, with no box about the locale.
no_locales="$work/no-locales"
mkdir -p "$no_locales"
for variant in "Polish session:" "Polish session without the Polish locale:LOCPATH=$no_locales"; do
  begin "${variant%%:*}" "session-$(echo "${variant%%:*}" | tr ' ' '-')"
  session="LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 LANGUAGE= ${variant#*:}"
  start
  session=""
  expect_main_dialog "DUNMAR UWT"
done

# ---- a signature check that fails: exit code 18 ----------------------------

begin "a byte of devices.jz changed after signing" devices-changed
flip_byte "$dir/devices.jz" 20
start
expect_fatal 18

begin "devices.sign missing" devices-sign-missing
rm "$dir/devices.sign"
start
expect_fatal 18

begin "a byte of caps.sign changed" caps-sign-changed
flip_byte "$dir/caps.sign" 100
start
expect_fatal 18

begin "caps.jz missing" caps-missing
rm "$dir/caps.jz"
start
expect_fatal 18

begin "devices.sign made with a foreign key" foreign-key
make_jz devices "$devices_ok" "$foreign"
start
expect_fatal 18

# ---- validly signed data that cannot be read: exit code 19 -----------------

begin "signed devices.jz that is not JSON" devices-not-json
make_jz devices '{"catalog":['
start
expect_fatal 19

begin "signed devices.jz without a catalog" devices-no-catalog
make_jz devices '{"devices":[]}'
start
expect_fatal 19

begin "signed caps.jz without brand" caps-no-brand
make_jz caps '{"version":"1.0","devices":["MURVA_QT"]}'
start
expect_fatal 19

begin "signed caps.jz without devices" caps-no-devices
make_jz caps '{"version":"1.0","brand":"Xyz"}'
start
expect_fatal 19

# The readers' bounds: 1 MiB of text, 32 levels of nesting.
begin "signed devices.jz nested deeper than the readers allow" devices-too-deep
deep=$(printf '%.0s[' $(seq 40))$(printf '%.0s]' $(seq 40))
make_jz devices "{\"catalog\":[],\"x\":$deep}"
start
expect_fatal 19

begin "signed caps.jz whose text is longer than the readers allow" caps-too-long
pad=$(head -c 1100000 /dev/zero | tr '\0' ' ')
make_jz caps "{\"version\":\"1.0\",\"brand\":\"Xyz\",\"devices\":[\"MURVA_QT\"]$pad}"
start
expect_fatal 19

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
exit 0
