#!/usr/bin/env bash
# Installs the build given as $1 into a temporary prefix and checks what a Linux desktop
# needs there: both programs, a valid menu entry and AppStream file, the manual pages and the
# icon by its name.
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*"; exit 1; }

# As the README says to install: stripped, the debugging information left in the build.
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

for program in brisklet brisklet-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
  file -b "$prefix/bin/$program" | grep -q ', stripped$' || fail "bin/$program is not stripped"
done
"$prefix/bin/brisklet-cli" --version >/dev/null || fail "the installed brisklet-cli does not run"

# One id names the menu entry, the AppStream file and the icon.
id=io.github.brisklet.brisklet
entry=$prefix/share/applications/$id.desktop
[ -f "$entry" ] || fail "share/applications/$id.desktop is missing"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
for line in 'Type=Application' 'Exec=brisklet' "Icon=$id"; do
  grep -qxF "$line" "$entry" || fail "the menu entry lacks $line"
done
# The program takes no file to open, so it must never become the desktop's HTML handler.
grep -q '^MimeType=' "$entry" && fail "the menu entry offers the program for file types"
grep -q '^Categories=.*;$' "$entry" || fail "the menu entry has no categories"
grep -q '^Keywords=.*;$' "$entry" || fail "the menu entry has no keywords"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
grep -qF "<id>$id</id>" "$metainfo" || fail "share/metainfo/$id.metainfo.xml lacks its id"
# The whole tree: the AppStream file against the menu entries installed beside it. Any
# issue fails, down to a pedantic hint, which appstreamcli itself lets pass.
report=$(appstreamcli validate-tree --pedantic --no-net "$prefix" 2>&1) &&
  ! grep -qE '^ *[EWIP]: ' <<<"$report" || fail "the AppStream file in the installed tree: $report"

# Gzipped, as Debian wants them; man reads them so on every system.
for page in brisklet brisklet-cli; do
  manual=$(zcat "$prefix/share/man/man1/$page.1.gz") ||
    fail "share/man/man1/$page.1.gz is missing or not gzipped"
  grep -q "^\.TH ${page^^} 1 " <<<"$manual" || fail "share/man/man1/$page.1.gz is not its manual page"
done

theme=$prefix/share/icons/hicolor
for size in 16 32; do
  icon=$theme/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "${icon#$prefix/} is missing"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "${icon#$prefix/} is not a ${size}x${size} PNG: $(file -b "$icon")"
done
grep -q '<svg' "$theme/scalable/apps/$id.svg" || fail "the scalable icon is missing"
echo "installed: bin/brisklet, bin/brisklet-cli, the menu entry, the AppStream file, the manual pages and the icon"
