#!/usr/bin/env bash
# Black-box restarts of merak_kolmaris under a window manager (openbox on the
# test's own Xvfb, MERAK_XVFB_WM=openbox): the main window is where it was
# when the program ended, to the pixel, start after start. Each run starts
# the staged program in the same installation directory, waits until its
# window has stopped moving, opens and closes the about box as a user does
# (a dialog shown makes the toolkit's own record of the main window's place
# lag behind), and quits: five times with "Plik > Zakończ" (F10, Down, Down,
# Return), five times with the window manager's close (Alt+F4). The place
# stored in the configuration must be the place of the window manager's frame
# that merak_xwin reads from the X server, and the next start must put the
# frame there again. The splitters' sashes, stored by hand and never moved
# meanwhile (page "Raporty" never opened), are stored again as they were,
# start after start: the passing sizes a window manager gives a window, and
# the width of a page not shown, do not move them.
#
# Usage: restart_test.sh <merak_kolmaris> <merak_xwin> <stage dir>
set -u
prog=$1 xwin=$2 stage=$3
if [ ! -f "$stage/caps.jz" ] || [ ! -f "$stage/caps.sign" ]; then
  echo "skipped: no signed installation data in $stage"
  exit 77
fi
if [ -z "${MERAK_XVFB_WM:-}" ]; then
  echo "skipped: no window manager on the display (MERAK_XVFB_WM)"
  exit 77
fi

title="DUNMAR Kolmaris"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/merak-restart-XXXXXX")
trap 'rm -rf "$work"' EXIT
dir="$work/install"
mkdir -p "$dir/cache"
cp "$stage/caps.jz" "$stage/caps.sign" "$dir/"
cp -r "$stage/art" "$dir/"
# A place and size of the user's, away from where the program would centre
# the window.
printf '[LAYOUT]\nSPLIT1=330\nSPLIT2=232\nSPLIT3=423\nWINPOSX=102\nWINPOSY=100\nWINSIZEX=1100\nWINSIZEY=760\n' \
  > "$dir/dunmarnke.cfg"

fail() { echo "not ok - $case: $*"; failures=$((failures + 1)); }

# The frame's place once it has stayed put for a second (the program keeps
# a window where it places it for a while after mapping it).
settled_frame() {
  local last="" now
  for _ in $(seq 1 40); do
    now=$("$xwin" frame "$title" 30 2>/dev/null) || return 1
    [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last=$now
    sleep 0.5
  done
  echo "$last"
}

# The window titled $1 made active and given the keyboard, then the keys
# $2... pressed there. The server delivers them in order, and GTK hands
# those that come while a menu is open to the menu; the caller waits for
# what they do.
keys_in() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  shift
  timeout 20 xdotool windowactivate --sync "$id" windowfocus --sync "$id" 2>/dev/null || return 1
  xdotool key "$@"
}

# Waits (bounded) until no window titled $1 is shown.
wait_gone() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

stored() {
  local x y
  x=$(sed -n 's/^WINPOSX=//p' "$dir/dunmarnke.cfg")
  y=$(sed -n 's/^WINPOSY=//p' "$dir/dunmarnke.cfg")
  echo "$x,$y"
}

# The three sash positions stored, as "SPLIT1 SPLIT2 SPLIT3".
sashes() {
  echo $(sed -n 's/^SPLIT[123]=//p' "$dir/dunmarnke.cfg")
}

expected="102,100"
run=0
for quit in menu menu menu menu menu wm wm wm wm wm; do
  case="restart $((++run)) ($quit)"
  (cd "$dir" && exec timeout -k 5 120 "$prog") > "$work/program.out" 2>&1 &
  pid=$!
  frame=$(settled_frame) || frame=""
  if [ -z "$frame" ]; then
    fail "no window \"$title\""
    kill "$pid" 2>/dev/null
    wait "$pid"
    continue
  fi
  [ "$frame" = "$expected" ] || fail "the window opened at $frame, not where it was closed ($expected)"

  keys_in "$title" F10 Right Down Return || fail "no main window to press keys in"
  if timeout 20 xdotool search --sync --onlyvisible --name "^O programie\$" > /dev/null 2>&1; then
    keys_in "O programie" Escape
    wait_gone "O programie" || fail "the about box stayed open"
  else
    fail "no about box"
  fi
  frame=$(settled_frame)

  if [ "$quit" = menu ]; then
    keys_in "$title" F10 Down Down Return
  else
    keys_in "$title" alt+F4
  fi
  if timeout 20 xdotool search --sync --onlyvisible --name "^Pytanie\$" > /dev/null 2>&1; then
    keys_in "Pytanie" Return
  else
    fail "no closing question"
  fi
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  [ "$(stored)" = "$frame" ] || fail "stored $(stored) for a frame at $frame"
  [ "$(sashes)" = "330 232 423" ] || fail "the sashes stored as 330 232 423 were stored as $(sashes)"
  expected=$(stored)
  [ "$failures" -eq 0 ] && echo "ok - $case: $frame"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all restarts kept the window at $expected"
