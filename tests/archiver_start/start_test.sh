#!/usr/bin/env bash
# Black-box start-up of merak_kolmaris: every case runs the real program in a
# fresh temporary installation directory (its working directory) under the
# Xvfb of with-xvfb.sh, and checks the window it shows, its exit code and the
# files it leaves.
#
# Windows are closed with merak_xwin, which waits (bounded) for a top-level
# window of the exact title and sends it WM_DELETE_WINDOW, as a window
# manager's close button does: the main window asks "Pytanie" first, whose
# default button (Yes, pressed with Return through xdotool) ends the program
# (exit 0); the fatal "Błąd krytyczny" box is answered, after which the
# program ends with its exit code. No test hook in the program. Every run is also bounded by
# `timeout`, so a box that never appears or a program that never ends fails
# the case instead of hanging the test.
#
# Usage: start_test.sh <merak_kolmaris> <merak_xwin> <merak_signtool>
#                      <install private key> <foreign private key> <stage dir>
set -u
prog=$1 xwin=$2 signtool=$3 key=$4 foreign=$5 stage=$6
if [ -z "$key" ] || [ ! -f "$key" ]; then
  echo "skipped: no installation private key in this build"
  exit 77
fi

window_timeout=30
run_timeout=60
# Files the program writes are checked for the mode a user's usual umask
# gives them.
umask 022
# The session's locale variables of a run ("" keeps the test's own).
session=""
fatal_title=$(printf 'B\xc5\x82\xc4\x85d krytyczny')  # "Błąd krytyczny"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/merak-start-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "not ok - $case: $*"; failures=$((failures + 1)); }

# make_jz, flip_byte
. "$(dirname "$0")/../support/signed_fixture.sh"

# A fresh installation directory with a log left by an earlier run.
new_install() {
  dir="$work/$1"
  mkdir -p "$dir/cache" "$dir/art" "$dir/fonts" "$dir/locale"
  echo "line of the previous run" > "$dir/applog.log"
}

# caps.jz from JSON text (any text), signed with the given key.
make_caps() { make_jz caps "$@"; }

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

# Starts the program in $dir, closes the window titled $1 and sets $rc to the
# exit code and $size to the window's size ("" when it never appeared). The
# main window ($2 = ask) asks before it closes and is answered Yes.
run_closing() {
  # shellcheck disable=SC2086  # $session is a list of NAME=value words
  (cd "$dir" && exec env $session timeout -k 5 "$run_timeout" "$prog") > "$dir/program.out" 2>&1 &
  local pid=$!
  local mode=close
  [ "${2:-}" = ask ] && mode=delete
  size=$("$xwin" "$mode" "$1" "$window_timeout" 2> "$dir/xwin.err") || {
    size=""
    fail "no window \"$1\" ($(cat "$dir/xwin.err"))"
  }
  if [ -n "$size" ] && [ "$mode" = delete ]; then press_return "Pytanie"; fi
  wait "$pid"
  rc=$?
  # GTK's complaints about the program's windows.
  if grep -E "(Gtk|Gdk)-(WARNING|CRITICAL)" "$dir/program.out" > "$dir/gtk.out"; then
    fail "GTK complained: $(head -n 3 "$dir/gtk.out")"
  fi
}

check_log_fresh() {
  [ -f "$dir/applog.log" ] || fail "applog.log missing"
  if grep -q "previous run" "$dir/applog.log" 2>/dev/null; then fail "applog.log not truncated"; fi
}

expect_main_window() {  # title [size]
  run_closing "$1" ask
  [ "$rc" = 0 ] || fail "exit code $rc, expected 0"
  if [ -n "${2:-}" ] && [ "$size" != "$2" ]; then fail "window $size, expected $2 from the configuration"; fi
  check_log_fresh
  [ "$failures" = "$before" ] && echo "ok - $case"
}

expect_fatal() {  # exit code
  run_closing "$fatal_title"
  [ "$rc" = "$1" ] || fail "exit code $rc, expected $1"
  check_log_fresh
  [ "$failures" = "$before" ] && echo "ok - $case"
}

begin() { case=$1; before=$failures; new_install "$2"; }

# ---- starts that show the main window --------------------------------------

begin "staged installation data: default brand, the layout written on closing" staged
cp "$stage/caps.jz" "$stage/caps.sign" "$dir/"
expect_main_window "DUNMAR Kolmaris"
default_size=$size
for layout_key in SPLIT1 SPLIT2 SPLIT3 WINPOSX WINPOSY WINSIZEX WINSIZEY; do
  grep -q "^$layout_key=" "$dir/dunmarnke.cfg" 2>/dev/null || fail "$layout_key not in dunmarnke.cfg"
done
[ -n "$size" ] && { grep -q "^WINSIZEX=${size%x*}$" "$dir/dunmarnke.cfg" || fail "WINSIZEX is not ${size%x*}"; }
# A new configuration file is readable by others, as any new file.
[ "$(stat -c %a "$dir/dunmarnke.cfg" 2>/dev/null)" = 644 ] ||
  fail "new dunmarnke.cfg has mode $(stat -c %a "$dir/dunmarnke.cfg" 2>/dev/null), expected 644"

begin "empty brand: DUNMAR, layout from dunmarnke.cfg, its mode kept" empty-brand
make_caps '{"version":"1.0","brand":"","devices":[]}'
printf '[LAYOUT]\nWINPOSX=10\nWINPOSY=20\nWINSIZEX=1200\nWINSIZEY=700\n' > "$dir/dunmarnke.cfg"
chmod 640 "$dir/dunmarnke.cfg"
expect_main_window "DUNMAR Kolmaris" 1200x700
grep -q "^SPLIT1=" "$dir/dunmarnke.cfg" || fail "dunmarnke.cfg not written on closing"
[ "$(stat -c %a "$dir/dunmarnke.cfg")" = 640 ] || fail "dunmarnke.cfg has mode $(stat -c %a "$dir/dunmarnke.cfg"), expected 640"

begin "mixed-case brand: title Xyz, layout from xyznke.cfg only" mixed-brand
make_caps '{"brand":"Xyz","version":"2.0"}'
printf '[LAYOUT]\nWINPOSX=0\nWINPOSY=0\nWINSIZEX=1220\nWINSIZEY=720\n' > "$dir/xyznke.cfg"
printf '[LAYOUT]\nWINPOSX=0\nWINPOSY=0\nWINSIZEX=1200\nWINSIZEY=700\n' > "$dir/dunmarnke.cfg"
expect_main_window "Xyz Kolmaris" 1220x720

polish=$(printf '\xc5\x81\xc3\x93D\xc5\xb9')        # "ŁÓDŹ"
polish_lower=$(printf '\xc5\x82\xc3\xb3d\xc5\xba')  # "łódź"
begin "Polish brand decoded from UTF-8" polish-brand
make_caps "{\"version\":\"1\",\"brand\":\"$polish\"}"
printf '[LAYOUT]\nWINPOSX=0\nWINPOSY=0\nWINSIZEX=1230\nWINSIZEY=730\n' > "$dir/${polish_lower}nke.cfg"
expect_main_window "$polish Kolmaris" 1230x730

begin "brand with a path separator: the configuration stays in the working directory" slash-brand
make_caps '{"version":"1","brand":"../Xyz"}'
printf '[LAYOUT]\nWINPOSX=0\nWINPOSY=0\nWINSIZEX=1240\nWINSIZEY=740\n' > "$dir/.._xyznke.cfg"
printf '[LAYOUT]\nWINPOSX=0\nWINPOSY=0\nWINSIZEX=1200\nWINSIZEY=700\n' > "$work/xyznke.cfg"
expect_main_window "../Xyz Kolmaris" 1240x740
rm -f "$work/xyznke.cfg"

begin "unusable stored layout: the default size" bad-layout
cp "$stage/caps.jz" "$stage/caps.sign" "$dir/"
printf '[LAYOUT]\nWINPOSX=0\nWINPOSY=0\nWINSIZEX=0\nWINSIZEY=99999999\n' > "$dir/dunmarnke.cfg"
expect_main_window "DUNMAR Kolmaris" "$default_size"

begin "applog.log cannot be opened: the start goes on" log-unwritable
cp "$stage/caps.jz" "$stage/caps.sign" "$dir/"
# Without the log file the toolkit's log shows boxes: a whole installation,
# tree icons included, logs nothing at start.
cp "$stage"/art/*.png "$dir/art/"
rm "$dir/applog.log"
mkdir "$dir/applog.log"
run_closing "DUNMAR Kolmaris" ask
[ "$rc" = 0 ] || fail "exit code $rc, expected 0"
[ "$failures" = "$before" ] && echo "ok - $case"

# ---- the session's locale ---------------------------------------------------

# As scripts/run.sh starts it, and in the same session on a system that
# lacks the Polish locale (LOCPATH names a directory without locales): the
# program starts alike and logs nothing about the locale.
no_locales="$work/no-locales"
mkdir -p "$no_locales"
for variant in "Polish session:" "Polish session without the Polish locale:LOCPATH=$no_locales"; do
  begin "${variant%%:*}" "session-$(echo "${variant%%:*}" | tr ' ' '-')"
  cp "$stage/caps.jz" "$stage/caps.sign" "$dir/"
  session="LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 LANGUAGE= ${variant#*:}"
  run_closing "DUNMAR Kolmaris" ask
  session=""
  [ "$rc" = 0 ] || fail "exit code $rc, expected 0"
  check_log_fresh
  if grep -qi "locale" "$dir/applog.log" 2>/dev/null; then fail "the log names the locale: $(cat "$dir/applog.log")"; fi
  [ "$failures" = "$before" ] && echo "ok - $case"
done

# ---- a signature check that fails: exit code 18 ----------------------------

begin "a byte of caps.jz changed after signing" jz-changed
make_caps '{"version":"1.0","brand":"Xyz"}'
flip_byte "$dir/caps.jz" 20
expect_fatal 18

begin "a byte of caps.sign changed" sign-changed
make_caps '{"version":"1.0","brand":"Xyz"}'
flip_byte "$dir/caps.sign" 128
expect_fatal 18

begin "caps.jz missing" jz-missing
make_caps '{"version":"1.0","brand":"Xyz"}'
rm "$dir/caps.jz"
expect_fatal 18

begin "caps.sign missing" sign-missing
make_caps '{"version":"1.0","brand":"Xyz"}'
rm "$dir/caps.sign"
expect_fatal 18

begin "caps.sign made with a foreign key" foreign-key
make_caps '{"version":"1.0","brand":"Xyz"}' "$foreign"
expect_fatal 18

# ---- validly signed data that cannot be read: exit code 19 -----------------

begin "signed caps.jz that is not JSON" not-json
make_caps '{"version":"1.0","brand":'
expect_fatal 19

begin "signed caps.jz without version" no-version
make_caps '{"brand":"Xyz","devices":[]}'
expect_fatal 19

begin "signed caps.jz whose brand is not a string" brand-number
make_caps '{"version":"1.0","brand":7}'
expect_fatal 19

begin "signed caps.jz whose root is an array" root-array
make_caps '[{"version":"1.0","brand":"Xyz"}]'
expect_fatal 19

# The readers' bounds: 1 MiB of text, 32 levels of nesting.
begin "signed caps.jz nested deeper than the readers allow" too-deep
deep=$(printf '%.0s[' $(seq 40))$(printf '%.0s]' $(seq 40))
make_caps "{\"version\":\"1.0\",\"brand\":\"Xyz\",\"x\":$deep}"
expect_fatal 19

begin "signed caps.jz whose text is longer than the readers allow" too-long
pad=$(head -c 1100000 /dev/zero | tr '\0' ' ')
make_caps "{\"version\":\"1.0\",\"brand\":\"Xyz\"$pad}"
expect_fatal 19

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
exit 0
