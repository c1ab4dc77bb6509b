#!/usr/bin/env bash
# Clicks TBut_Text and checks that the viewer shows the first file, that a double click
# offers the word as the PRIMARY selection, that the viewer can be made far
# smaller than its tool bar and keeps that size when it shows a file with longer numbers,
# that Ctrl+Right in it steps to the next file of the main window's list and that Escape
# hides it.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf 'alpha bravo\r\n' >"$folder/a.htm"
head -c 3000000 /dev/zero | tr '\0' '\n' >"$folder/b.htm"

start_program
click_tool_button 3
find_window '^Просмотр файла - .*/a\.htm$'
viewer=$found
# Without a window manager, keys go where the last click was: into the text view.
xdotool mousemove --window "$viewer" 100 60 click 1
# A double click on a word selects it and offers it as the PRIMARY selection.
xdotool mousemove --window "$viewer" 12 32 click --repeat 2 --delay 80 1
primary=
for _ in $(seq 50); do
  primary=$(xclip -o -selection primary 2>/dev/null) || true
  [ "$primary" = alpha ] && break
  sleep 0.1
done
[ "$primary" = alpha ] || fail "the PRIMARY selection holds '$primary', not alpha"
xdotool windowsize "$viewer" 160 90
size_is() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowgeometry "$viewer" | sed -n 's/.*Geometry: //p')" = "$1" ] && return
    sleep 0.1
  done
  fail "the viewer is $(xdotool getwindowgeometry "$viewer" | sed -n 's/.*Geometry: //p'), not $1"
}
size_is 160x90
xdotool key ctrl+Right
find_window '^Просмотр файла - .*/b\.htm$'
sleep 0.3
size_is 160x90
xdotool key Escape
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Просмотр файла - ' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Просмотр файла - ' >/dev/null 2>&1 &&
  fail "Escape left the viewer shown"
kill -0 "$app" || fail "the program ended"
echo "the viewer showed a.htm, shrank to 160x90 and kept that size for b.htm, stepped to it and was hidden"
