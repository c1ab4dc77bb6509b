#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb picks a free display itself and reports it
# (-displayfd), so checks that follow each other closely never race for one, as
# `xvfb-run -a` can when the server of the check before is still going away.
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
# -noreset: by default the server starts over whenever its last client leaves (a
# short-lived xdotool, say), and a program that connects meanwhile is dropped.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$fifo"
}
trap stop_server EXIT

read -r -t 30 display <"$fifo" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
"$@"
