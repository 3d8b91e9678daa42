#!/usr/bin/env bash
# Runs a command under its own Xvfb server, started and stopped by process id.
# Usage: with-xvfb.sh command [args...]
# The server picks a free display number itself (-displayfd) and reports it
# once it accepts connections, so runs in parallel never share a display.
# It never resets (-noreset): by default an X server resets whenever its
# last client leaves, as it does between the cases of a script test, and a
# connection made during the reset fails.
set -u
numfile=$(mktemp "${TMPDIR:-/tmp}/with-xvfb-XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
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
"$@"
rc=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $rc
