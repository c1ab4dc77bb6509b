#!/usr/bin/env bash
# Clicks TBut_Brauz on a page whose name is in code page 1251 (no UTF-8) with a logging
# xdg-open first in PATH: the desktop gets a file URL whose percent-encoded bytes are the
# name's own, so the browser opens the very file.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

name=$'\xcf\xf0\xe8\xe2\xe5\xf2.htm'
printf '<p>page</p>\r\n' >"$folder/$name"
mkdir "$folder/.bin"
cat >"$folder/.bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$folder/.handed-over"
SCRIPT
chmod +x "$folder/.bin/xdg-open"
export PATH="$folder/.bin:$PATH"

start_program
click_tool_button 2
for _ in $(seq 100); do
  [ -s "$folder/.handed-over" ] && break
  sleep 0.1
done
[ -s "$folder/.handed-over" ] || fail "no URL reached xdg-open"
url=$(head -n 1 "$folder/.handed-over")
[ "$url" = "file://$folder/%CF%F0%E8%E2%E5%F2.htm" ] || fail "xdg-open got $url"
# The URL decoded is the page's path, byte for byte.
decoded=$(printf '%b' "${url//%/\\x}")
[ "$decoded" = "file://$folder/$name" ] || fail "the URL decodes to another name"
echo "TBut_Brauz handed xdg-open $url"
