# shellcheck shell=bash
# Shared steps of the checks and pictures of the real brisklet.exe under Wine on Xvfb
# (tests/windows/end_to_end_win32.sh, scripts/screenshot-wine): its windows found by their
# titles and its controls clicked at their places. Source it; the caller sets $app (the
# program's process) and, once found, $win (the main window), and may define fail().
#
# Without a window manager each of Wine's top-level windows is an X window the size of its
# client area, or, when Wine draws the frames itself (with_wine_display.sh
# --unmanaged-windows), the size of the whole window with the client area inside its frame.

if ! declare -F fail >/dev/null; then
  fail() {
    echo "$*" >&2
    exit 1
  }
fi

# The shown windows whose titles match the pattern $1, but for the one in $2. The program's
# own window, which carries its task-bar entry and its title, is an X window of 1 x 1 that
# nobody sees: it is left out.
windows_titled() {
  local window geometry
  for window in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    [ "$window" = "${2:-}" ] && continue
    # A window that went meanwhile has no geometry.
    geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null) || continue
    [[ $geometry == *"Geometry: 1x1" ]] && continue
    echo "$window"
  done
}

# Waits up to $2 tenths of a second (default 100) for a shown window whose title matches
# the pattern $1, other than $3, and sets $found to it; fails when none comes or the
# program ends.
find_window() {
  found=
  for _ in $(seq "${2:-100}"); do
    kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for a window like $1"
    found=$(windows_titled "$1" "${3:-}" | head -1)
    [ -n "$found" ] && return
    sleep 0.1
  done
  fail "no window titled like $1"
}

# Waits up to ten seconds until no shown window's title matches $1, other than $2.
expect_no_window() {
  for _ in $(seq 100); do
    [ -z "$(windows_titled "$1" "${2:-}")" ] && return
    sleep 0.1
  done
  fail "a window titled like $1 is still shown"
}

# The title of window $1.
title_of() { xdotool getwindowname "$1"; }

click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Clicks the main window at $1,$2 in its client area of 330 x 373: a frame drawn round it
# is as wide on the left, right and bottom, and the caption lies above.
click_in_main_window() {
  local geometry width height frame
  geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  width=${geometry%x*}
  height=${geometry#*x}
  frame=$(((width - 330) / 2))
  click_at "$win" $((frame + $1)) $((height - 373 - frame + $2))
}

# The main window's tool button with the given index (0 to 5): the bar stands at 16,344,
# its buttons 40 wide with gaps of 8 inside a pair and 16 between pairs.
click_tool_button() {
  local left=$(($1 * 40 + ($1 / 2) * 24 + ($1 % 2) * 8))
  click_in_main_window $((16 + left + 20)) $((344 + 11))
}

# Entry $1 of the file list (its lines 13 high, inside a sunken frame of 2) at 160,24 in
# the group box at 8,8.
click_file_entry() {
  click_in_main_window $((8 + 160 + 40)) $((8 + 24 + 2 + $1 * 13 + 6))
}
