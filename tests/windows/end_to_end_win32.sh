#!/usr/bin/env bash
# The real brisklet.exe under Wine, clicked at its controls' places like a user would, on
# an X server of its own (run through with_wine_display.sh):
#
#   tests/windows/end_to_end_win32.sh WINE_RUN BRISKLET_EXE
set -euo pipefail

wine_run=$(realpath "$1")
program=$(realpath "$2")
folder=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$app" ] && wait "$app" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

step() { echo "== $*"; }
ok() { echo "   ok: $*"; }
fail() {
  echo "   FAILED: $*"
  echo "--- the program's output:"
  cat "$folder/.out" 2>/dev/null || true
  exit 1
}
# shellcheck source=wine_e2e_lib.sh
source "$(dirname "$0")/wine_e2e_lib.sh"

# The bytes of printf's format $1 with the arguments that follow, quoted for the log.
shown_bytes() {
  local bytes
  bytes=$(printf "$@" && echo .)
  printf %q "${bytes%.}"
}

# Waits until file $1 holds exactly the bytes of printf's format $2 with the arguments that
# follow.
expect_bytes() {
  local file=$1 format=$2
  shift 2
  for _ in $(seq 100); do
    if cmp -s "$folder/$file" <(printf "$format" "$@"); then
      ok "$file holds $(shown_bytes "$format" "$@")"
      return
    fi
    sleep 0.1
  done
  echo "   $file holds:"
  od -c "$folder/$file" | sed 's/^/   /'
  fail "$file does not hold $(shown_bytes "$format" "$@")"
}

# Blanks around lines, an empty line, a comment and LF line ends: the three ticks at start
# trim, drop the empty line and the comment, and every line ends with CR LF.
page='  <p>  %s  </p>  \r\n\r\n<!-- note -->\r\n\t<b>%s</b>\n'
optimized='<p>  %s  </p>\r\n\r\n<b>%s</b>\r\n'
for name in a b c; do
  printf "$page" "$name" "$name" >"$folder/$name.htm"
done
printf 'notes\n' >"$folder/readme.txt"

# Starts the program in $folder and sets $win to its main window; the first start in a
# session waits for Wine's prefix to boot.
start_program() {
  "$wine_run" "$program" >"$folder/.out" 2>&1 &
  app=$!
  find_window '^Brisklet  ver 1\.0$' 900
  win=$found
  ok "main window $(printf %q "$(title_of "$win")") shown"
}

# Waits up to ten seconds for the program to end after $1 and fails unless it ended with
# exit status 0.
expect_ended_with_status_0() {
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program still runs after $1"
  local status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "the program ended with exit status $status after $1"
  ok "the program ended with exit status 0"
}

step "start brisklet.exe in a folder of three pages"
cd "$folder"
start_program

step "select b.htm in the file list and press TBut_One"
click_file_entry 1
click_tool_button 1
expect_bytes b.htm "$optimized" b b
cmp -s a.htm <(printf "$page" a a) || fail "a.htm changed"
cmp -s c.htm <(printf "$page" c c) || fail "c.htm changed"
ok "a.htm and c.htm untouched"

step "press TBut_All"
click_tool_button 0
expect_bytes a.htm "$optimized" a a
expect_bytes c.htm "$optimized" c c
# b.htm's second pass drops the empty line that its comment left in the first.
expect_bytes b.htm '<p>  b  </p>\r\n<b>b</b>\r\n'
cmp -s readme.txt <(printf 'notes\n') || fail "readme.txt, which the mask leaves out, changed"
ok "readme.txt untouched"

step "press TBut_Text with nothing selected after the batch run"
click_tool_button 3
# The notice has the program's title too.
find_window '^Brisklet  ver 1\.0$' 100 "$win"
box=$found
ok "a message box titled $(printf %q "$(title_of "$box")")"
click_at "$box" 10 10
xdotool key Return
expect_no_window '^Brisklet  ver 1\.0$' "$win"
ok "Enter closed it"

step "select a.htm and press TBut_Text"
click_file_entry 0
click_tool_button 3
find_window '^Просмотр файла - .*\\a\.htm$'
viewer=$found
ok "viewer $(printf %q "$(title_of "$viewer")")"

step "Ctrl+Right in the viewer"
click_at "$viewer" 300 200
xdotool key ctrl+Right
find_window '^Просмотр файла - .*\\b\.htm$'
ok "viewer $(printf %q "$(title_of "$found")")"

step "Escape in the viewer"
xdotool key Escape
expect_no_window '^Просмотр файла - '
ok "the viewer is hidden"

step "press TBut_Help, then Escape"
click_tool_button 4
find_window '^Помощь$'
help=$found
ok "help window $(printf %q "$(title_of "$help")") shown"
click_at "$help" 200 300
xdotool key Escape
expect_no_window '^Помощь$'
ok "the help window is hidden"

step "press TBut_Close"
click_tool_button 5
expect_ended_with_status_0 "TBut_Close"

step "start it again, click into the file list and press Escape"
start_program
click_file_entry 0
xdotool key Escape
expect_ended_with_status_0 "Escape"
