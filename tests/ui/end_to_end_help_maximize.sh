#!/usr/bin/env bash
# Under openbox the help window's maximize box works: openbox offers to maximize it, a
# double-click on its title bar (openbox's binding, as the box does) maximizes it, and a
# second one gives it back its own client area of 392 x 423.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<p>page</p>\r\n' >"$folder/a.htm"

start_openbox

size_of() {
  xwininfo -id "$1" | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd x
}

# Waits up to five seconds for the help window's client area to match the pattern $1.
expect_size() {
  local size
  for _ in $(seq 50); do
    size=$(size_of "$help")
    [[ $size =~ $1 ]] && return
    sleep 0.1
  done
  fail "the help window is $size after $2"
}

double_click_title() {
  local top
  top=$(xprop -id "$help" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  xdotool mousemove --window "$help" 150 $(( -top / 2 )) click --repeat 2 --delay 80 1
}

start_program
click_tool_button 4
find_window '^Помощь$'
help=$found
expect_size '^392x423$' "its first showing"
xprop -id "$help" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ ||
  fail "openbox does not offer to maximize the help window"

double_click_title
expect_size '^(39[3-9]|[4-9][0-9][0-9]|[0-9]{4})x(42[4-9]|4[3-9][0-9]|[5-9][0-9][0-9]|[0-9]{4})$' \
  "a double-click on its title bar"
double_click_title
expect_size '^392x423$' "a second double-click on its title bar"
echo "openbox maximized the help window by its title bar and restored it to 392x423"
