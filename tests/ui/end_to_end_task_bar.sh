#!/usr/bin/env bash
# Under openbox the program has one task-bar entry, the main window's: the help window and
# the viewer ask to be kept off the task bar and the pager, at every showing, while each
# stays a window of its own that no other window owns (no WM_TRANSIENT_FOR).
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<p>page</p>\r\n' >"$folder/a.htm"

start_openbox

# Waits up to five seconds for window $1's _NET_WM_STATE, as the window manager keeps it,
# to hold both skip states ($2 = yes) or neither ($2 = no); fails naming $3.
expect_skips() {
  local state
  for _ in $(seq 50); do
    state=$(xprop -id "$1" _NET_WM_STATE)
    case "$2:$state" in
      yes:*SKIP_TASKBAR*SKIP_PAGER* | yes:*SKIP_PAGER*SKIP_TASKBAR*) return ;;
      no:*SKIP_TASKBAR* | no:*SKIP_PAGER*) ;;
      no:*) return ;;
    esac
    sleep 0.1
  done
  fail "$3: $state"
}

expect_own_window() {
  xprop -id "$1" WM_TRANSIENT_FOR | grep -q 'not found' ||
    fail "$2 is owned by another window: $(xprop -id "$1" WM_TRANSIENT_FOR)"
}

start_program
expect_skips "$win" no "the main window is kept off the task bar"

click_tool_button 3
find_window '^Просмотр файла - '
viewer=$found
expect_skips "$viewer" yes "the viewer is on the task bar"
expect_own_window "$viewer" "the viewer"
# Hidden again, it leaves the main window's tool bar free.
xdotool windowactivate --sync "$viewer" key Escape
expect_no_window '^Просмотр файла - ' Escape

click_tool_button 4
find_window '^Помощь$'
help=$found
expect_skips "$help" yes "the help window is on the task bar"
expect_own_window "$help" "the help window"

# Hidden and shown again: the window manager has forgotten the state meanwhile.
xdotool windowactivate --sync "$help" key Escape
expect_no_window '^Помощь$' Escape
click_tool_button 4
find_window '^Помощь$'
expect_skips "$found" yes "the help window shown again is on the task bar"
echo "the help window and the viewer stood off the task bar and the pager, owned by no window;" \
  "the main window kept its entry"
