#!/usr/bin/env bash
# Clicks TBut_Text and checks that the viewer shows the first file, that Ctrl+Right in it
# steps to the next file of the main window's list and that Escape hides it.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<p>first</p>\r\n' >"$folder/a.htm"
printf '<p>second</p>\r\n' >"$folder/b.htm"

start_program
click_tool_button 3
find_window '^Просмотр файла - .*/a\.htm$'
viewer=$found
# Without a window manager, keys go where the last click was: into the text view.
xdotool mousemove --window "$viewer" 200 200 click 1
xdotool key ctrl+Right
find_window '^Просмотр файла - .*/b\.htm$'
xdotool key Escape
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Просмотр файла - ' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Просмотр файла - ' >/dev/null 2>&1 &&
  fail "Escape left the viewer shown"
kill -0 "$app" || fail "the program ended"
echo "the viewer showed a.htm, stepped to b.htm and was hidden"
