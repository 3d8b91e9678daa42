#!/usr/bin/env bash
# Runs a command under its own Xvfb server, started and stopped by process id.
# Usage: with-xvfb.sh command [args...]
# The server picks a free display number itself (-displayfd) and reports it
# once it accepts connections, so runs in parallel never share a display.
# With MERAK_XVFB_WM=openbox the window manager runs on the display too
# (started once the server is up, stopped by process id), for tests of how
# windows fare under a window manager: where it places them, which one has
# the keyboard focus.
# The screen is 1280x1024 at 24 bits, or MERAK_XVFB_SCREEN (as "1024x768x24")
# for tests of a smaller screen.
# It never resets (-noreset): by default an X server resets whenever its
# last client leaves, as it does between the cases of a script test, and a
# connection made during the reset fails.
set -u
numfile=$(mktemp "${TMPDIR:-/tmp}/with-xvfb-XXXXXX")
Xvfb -displayfd 3 -screen 0 "${MERAK_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
pid=$!
display=""
for _ in $(seq 1 300); do  # up to 30 s on a loaded machine
  # The number counts once its line is complete.
  if [ "$(wc -l < "$numfile")" -ge 1 ]; then
    display=":$(head -n 1 "$numfile")"
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
rm -f "$numfile"
if [ -z "$display" ]; then
  echo "with-xvfb: could not start Xvfb" >&2
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 1
fi
export DISPLAY="$display"
export NO_AT_BRIDGE=1
wmpid=""
if [ -n "${MERAK_XVFB_WM:-}" ]; then
  if [ "$MERAK_XVFB_WM" != openbox ] || ! command -v openbox >/dev/null; then
    echo "with-xvfb: window manager '$MERAK_XVFB_WM' is not available (scripts/install-deps.sh installs openbox)" >&2
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    exit 1
  fi
  # Openbox runs its start-up command once it manages the screen.
  ready=$(mktemp -u "${TMPDIR:-/tmp}/with-xvfb-wm-XXXXXX")
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  wmpid=$!
  for _ in $(seq 1 100); do
    [ -e "$ready" ] && break
    sleep 0.1
  done
  if [ ! -e "$ready" ]; then
    echo "with-xvfb: the window manager did not start" >&2
    kill "$wmpid" "$pid" 2>/dev/null; wait "$wmpid" "$pid" 2>/dev/null
    exit 1
  fi
  rm -f "$ready"
fi
"$@"
rc=$?
if [ -n "$wmpid" ]; then
  kill "$wmpid" 2>/dev/null
  wait "$wmpid" 2>/dev/null
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $rc
