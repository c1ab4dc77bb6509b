#!/usr/bin/env bash
# Starts the program in a folder of 100,000 pages, selects the last entry of the file list
# with End and shows it in the viewer: the list holds every page, sorted without regard to
# case (a sort by bytes would end with a name in lower case).
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

for i in $(seq -w 0 99999); do
  if (( 10#$i % 2 )); then : >"$folder/PAGE$i.htm"; else : >"$folder/page$i.htm"; fi
done

start_program
# A click on the first line of the file list gives it the focus.
xdotool mousemove --window "$win" 236 40 click 1
xdotool key End
click_tool_button 3
find_window 'PAGE99999\.htm$' 300
kill -0 "$app" || fail "the program ended"
echo "100,000 pages listed, the last one shown in the viewer"
