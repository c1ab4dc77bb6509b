#!/usr/bin/env bash
# Starts the real program (argument 1) in a temporary folder of pages on the X display that
# xvfb-run provides, clicks TBut_One by its place in the window and checks that the first
# file of the list, selected at start, was optimized and no other file changed.
set -euo pipefail
program=$(realpath "$1")

folder=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

printf '  <p>  one  </p>  \r\n\r\n<!-- note -->\r\n\t<b>two</b>\n' >"$folder/a.htm"
printf '  untouched  \r\n' >"$folder/b.htm"
expected=$'<p>  one  </p>\r\n\r\n<b>two</b>\r\n'

cd "$folder"
"$program" >"$folder/.out" 2>&1 &
app=$!
win=
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || { echo "the program ended at start"; cat "$folder/.out"; exit 1; }
  win=$(xdotool search --onlyvisible --name '^Brisklet  ver 1\.0$' 2>/dev/null | head -1) || true
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no main window"; cat "$folder/.out"; exit 1; }

# TBut_One: the tool bar at 16,344 in the window, the second button at 48 in the bar.
xdotool mousemove --window "$win" $((16 + 48 + 20)) $((344 + 11)) click 1

for _ in $(seq 100); do
  [ "$(cat "$folder/a.htm")" == "$(printf '%s' "$expected")" ] && break
  sleep 0.1
done
if ! cmp -s "$folder/a.htm" <(printf '%s' "$expected"); then
  echo "a.htm was not optimized:"; od -c "$folder/a.htm"; cat "$folder/.out"; exit 1
fi
cmp -s "$folder/b.htm" <(printf '  untouched  \r\n') || { echo "b.htm changed"; exit 1; }
kill -0 "$app" || { echo "the program ended"; exit 1; }
echo "a.htm optimized through TBut_One"
