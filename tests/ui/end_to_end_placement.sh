#!/usr/bin/env bash
# Where the windows stand and how large they are, with no window manager (no frames) and
# under openbox (a title bar and borders): the main window, the viewer and the notice box
# that TBut_One shows when no file is selected stand with their frames centred on the
# screen, and the viewer's frame is 600 x 450: without a window manager that is all client
# area, under openbox the frame takes its share. Under openbox a box with a short text is
# still wide enough for its title bar to show the caption whole.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf 'x\r\n' >"$folder/a.htm"

read -r screen_width screen_height < <(xwininfo -root | sed -n 's/^ *Width: //p; s/^ *Height: //p' | xargs)

# The window's frame as WIDTHxHEIGHT+X+Y: its client area grown by the frame that the window
# manager reports for it (none without a window manager).
frame_of() {
  local info left=0 right=0 top=0 bottom=0 x y width height
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1 \2 \3 \4/p') || true
  echo "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))"
}

# Waits up to five seconds for the frame of window $1 to stand centred on the screen, to a
# pixel; fails naming $2 and where its frame stands.
expect_centred() {
  local frame width height x y
  for _ in $(seq 50); do
    frame=$(frame_of "$1")
    IFS='x+' read -r width height x y <<<"$frame"
    if [ $(( (2 * x + width - screen_width) ** 2 )) -le 1 ] &&
      [ $(( (2 * y + height - screen_height) ** 2 )) -le 1 ]; then
      return
    fi
    sleep 0.1
  done
  fail "$2 stands at $frame, not centred on the ${screen_width}x${screen_height} screen"
}

# Waits up to five seconds for the frame of window $1 to be $2 (WIDTHxHEIGHT); fails
# naming $3 and its frame.
expect_frame_size() {
  local frame
  for _ in $(seq 50); do
    frame=$(frame_of "$1")
    [ "${frame%%+*}" = "$2" ] && return
    sleep 0.1
  done
  fail "$3 has the frame $frame, not $2"
}

# The viewer at its first showing, closed again by its close button.
check_viewer() {
  click_tool_button 3
  find_window '^Просмотр файла - '
  local viewer=$found
  expect_frame_size "$viewer" 600x450 "the viewer $1"
  expect_centred "$viewer" "the viewer $1"
  xdotool mousemove --window "$viewer" 96 12 click 1
  expect_no_window '^Просмотр файла - ' "its close button $1"
}

# Empties the file list by a mask that matches nothing, clicks the tool button $1 and sets
# $box to the notice box it shows; fails naming $2.
open_notice() {
  xdotool mousemove --window "$win" 110 205 click --repeat 3 1
  xdotool type zz
  click_tool_button "$1"
  box=
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Brisklet  ver 1\.0$' | grep -vx "$win" | head -1) || true
    [ -n "$box" ] && return
    sleep 0.1
  done
  fail "no notice box $2"
}

# The notice of TBut_One.
check_notice() {
  open_notice 1 "$1"
  expect_centred "$box" "the notice box $1"
  xdotool key Return
}

# Openbox's default theme shows the caption "Brisklet  ver 1.0" with the icon and three
# buttons beside it whole from a client width of 212 on; at 207, the width of TBut_All's
# short notice "Папка не содержит файлов !" sized to its text, it showed "Briskle...ver 1.0".
check_caption_whole() {
  start_program
  open_notice 0 "of TBut_All"
  local width
  width=$(xwininfo -id "$box" | sed -n 's/^ *Width: *//p')
  [ "$width" -ge 212 ] || fail "the notice box of TBut_All is $width wide: its caption is cut short"
  xdotool key Return
  end_program
}

end_program() {
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
}

check_windows() {
  start_program
  expect_centred "$win" "the main window $1"
  check_viewer "$1"
  check_notice "$1"
  end_program
}

check_windows "without a window manager"

start_openbox
check_windows "under openbox"
check_caption_whole
echo "the main window, the viewer (a 600x450 frame) and the notice box stood centred on the" \
  "screen, without a window manager and under openbox; a short notice's caption fit"
