#!/usr/bin/env bash
# Clicks TBut_One and checks that the first file of the list, selected at start, was
# optimized and no other file changed.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '  <p>  one  </p>  \r\n\r\n<!-- note -->\r\n\t<b>two</b>\n' >"$folder/a.htm"
printf '  untouched  \r\n' >"$folder/b.htm"

start_program
click_tool_button 1
expect_bytes "$folder/a.htm" '<p>  one  </p>\r\n\r\n<b>two</b>\r\n'
cmp -s "$folder/b.htm" <(printf '  untouched  \r\n') || fail "b.htm changed"
kill -0 "$app" || fail "the program ended"
echo "a.htm optimized through TBut_One"
