#!/usr/bin/env bash
# Clicks TBut_All and checks that every listed file was optimized and the others were not.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

for name in a.htm b.html c.htm; do
  printf '  <p>%s</p>  \r\n\r\n<!-- note -->\n' "$name" >"$folder/$name"
done
printf '  not listed  \n' >"$folder/d.txt"
printf '  hidden  \n' >"$folder/.e.htm"

start_program
click_tool_button 0
for name in a.htm b.html c.htm; do
  expect_bytes "$folder/$name" "<p>$name</p>\\r\\n\\r\\n"
done
cmp -s "$folder/d.txt" <(printf '  not listed  \n') || fail "d.txt changed"
cmp -s "$folder/.e.htm" <(printf '  hidden  \n') || fail ".e.htm changed"
kill -0 "$app" || fail "the program ended"
echo "every listed file optimized through TBut_All"
