#!/usr/bin/env bash
# Without a window manager nobody but the program gives the keyboard back: once the help
# window, the viewer or a notice box goes away, the keys reach the window that was active
# before. Each step sends its keys to whatever holds the focus, as a user's keyboard does,
# and the last Escape, in the main window, ends the program.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<p>page</p>\r\n' >"$folder/a.htm"

# Waits up to ten seconds until the keyboard's focus lies in window $1.
expect_focus_in() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return
    sleep 0.1
  done
  fail "the keyboard's focus is in $(xdotool getwindowfocus 2>/dev/null), not in $2"
}

# Waits up to ten seconds until no notice box, titled as the main window is, is shown.
expect_no_notice_box() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Brisklet  ver 1\.0$' | grep -qvx "$win" || return 0
    sleep 0.1
  done
  fail "the notice box is still shown after Escape"
}

# Moves the mouse to the screen's corner, beside every window: while the focus lies in the
# root window, keys go to the window under the mouse, which would hide a lost focus.
mouse_aside() {
  xdotool mousemove 1023 767
}

start_program

click_tool_button 4
find_window '^Помощь$'
mouse_aside
expect_focus_in "$found" "the help window"
xdotool key Escape
expect_no_window '^Помощь$' "Escape in the help window"
expect_focus_in "$win" "the main window after the help window was hidden"

click_tool_button 3
find_window '^Просмотр файла - '
mouse_aside
expect_focus_in "$found" "the viewer"
xdotool key Escape
expect_no_window '^Просмотр файла - ' "Escape in the viewer"
expect_focus_in "$win" "the main window after the viewer was hidden"

# A mask that matches nothing empties the list: TBut_One then shows its notice.
xdotool mousemove --window "$win" 110 205 click --repeat 3 1
xdotool type zz
click_tool_button 1
find_window '^Brisklet  ver 1\.0$'
box=$(xdotool search --onlyvisible --name '^Brisklet  ver 1\.0$' | grep -vx "$win" | head -1) ||
  fail "no notice box"
mouse_aside
expect_focus_in "$box" "the notice box"
xdotool key Escape
expect_no_notice_box
expect_focus_in "$win" "the main window after the notice box closed"

xdotool key Escape
expect_program_ended "Escape in the main window"
echo "after the help window, the viewer and a notice box went away the keys reached the main" \
  "window again, and its Escape ended the program"
