#!/usr/bin/env bash
# Runs a command under its own Xvfb server, started and stopped by process id.
# Usage: with-xvfb.sh command [args...]
set -u
display=""
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
    Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    # Wait until the server answers (or died because another run took the number).
    for _ in $(seq 1 50); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if [ -e "/tmp/.X11-unix/X${n}" ]; then display=":${n}"; break; fi
      sleep 0.1
    done
    [ -n "$display" ] && break
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  fi
done
if [ -z "$display" ]; then
  echo "with-xvfb: could not start Xvfb" >&2
  exit 1
fi
export DISPLAY="$display"
export NO_AT_BRIDGE=1
"$@"
rc=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $rc
