# Shared steps of the end-to-end checks: each starts the real program in a temporary folder
# of pages on an X server of its own (with_xvfb.sh) and clicks its controls by their places.
# Source it after `set -euo pipefail`; $1 of the caller is the program.

# The windows' titles are Russian, and xdotool matches them as text of the locale's
# encoding: without a UTF-8 locale (a bare machine's environment) no title would match.
export LC_ALL=C.UTF-8

program=$(realpath "$1")
folder=$(mktemp -d)
app=
wm=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "$*"
  cat "$folder/.out" 2>/dev/null || true
  exit 1
}

# Waits up to $2 tenths of a second (default 100) for a shown window whose title matches
# the pattern $1 and sets $found to it; fails when none comes or the program ends.
find_window() {
  found=
  for _ in $(seq "${2:-100}"); do
    kill -0 "$app" 2>/dev/null || fail "the program ended"
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$found" ] && return
    sleep 0.1
  done
  fail "no window titled like $1"
}

# Waits up to ten seconds until no shown window is titled like the pattern $1; fails
# naming what left it shown, $2.
expect_no_window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "a window titled like $1 is still shown after $2"
}

# Starts openbox on the check's server and waits until it manages the windows.
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
    sleep 0.1
  done
  fail "openbox did not start"
}

# Starts the program in $folder and sets $win to its main window.
start_program() {
  cd "$folder"
  "$program" >"$folder/.out" 2>&1 &
  app=$!
  find_window '^Brisklet  ver 1\.0$' 300
  win=$found
}

# Clicks the tool button with the given index (0 to 5): the bar stands at 16,344 in the
# window, its buttons are 40 wide with gaps of 8 inside a pair and 16 between pairs.
click_tool_button() {
  local left=$(( $1 * 40 + ($1 / 2) * 24 + ($1 % 2) * 8 ))
  xdotool mousemove --window "$win" $((16 + left + 20)) $((344 + 11)) click 1
}

# Waits up to ten seconds for the program to end after $1, and fails unless it did so
# with exit code 0.
expect_program_ended() {
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program still runs after $1"
  local status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

# Waits until the file holds exactly the expected bytes (given as printf format).
expect_bytes() {
  local file=$1 expected=$2
  for _ in $(seq 100); do
    cmp -s "$file" <(printf "$expected") && return
    sleep 0.1
  done
  echo "$file does not hold the expected bytes:"; od -c "$file"
  fail "expected: $(printf "$expected" | od -c)"
}
