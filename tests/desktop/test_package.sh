#!/usr/bin/env bash
# make package's Debian package of this build, unpacked into a scratch root: what it holds,
# what it depends on, and that the installed tools run and their files are valid.
set -euo pipefail
build=$(cd "${1:?usage: test_package.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(ls "$scratch"/out/brisklet_*_*.deb)

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
id=io.github.brisklet.brisklet
for path in usr/bin/brisklet usr/bin/brisklet-cli usr/share/applications/$id.desktop \
  usr/share/man/man1/brisklet.1.gz usr/share/man/man1/brisklet-cli.1.gz \
  usr/share/bash-completion/completions/brisklet-cli \
  usr/share/metainfo/$id.metainfo.xml usr/share/doc/brisklet/copyright \
  usr/share/doc/brisklet/changelog.gz usr/share/icons/hicolor/scalable/apps/$id.svg; do
  grep -qx "\./$path" <<<"$files" || fail "the package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6svg6 libqt6widgets6 libacl1 libattr1 libc6; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
file "$root/usr/bin/brisklet-cli" | grep -q 'not stripped' && fail "brisklet-cli is not stripped"
version=$("$root/usr/bin/brisklet-cli" --version) || fail "the installed brisklet-cli does not run"
[ "$version" = "brisklet-cli $(dpkg-deb -f "$deb" Version)" ] || fail "version $version"
# appstreamcli passes a file with hints; here any issue, down to a pedantic one, fails.
report=$(appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1) &&
  ! grep -qE '^ *[EWIP]: ' <<<"$report" || fail "the AppStream file: $report"
desktop-file-validate "$root/usr/share/applications/$id.desktop" ||
  fail "the menu entry is not valid"
# groff-base is among the packages scripts/install-deps installs: the lint never skips. The
# pages are read as man reads them: gzipped, in UTF-8 (preconv, -k).
for page in brisklet brisklet-cli; do
  warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -k -Tutf8 -man -ww -z 2>&1) ||
    fail "groff cannot read the manual page $page.1: $warnings"
  [ -z "$warnings" ] || fail "the manual page $page.1: $warnings"
done
# A new version needs its entry in the changelog.
zcat "$root/usr/share/doc/brisklet/changelog.gz" >"$scratch/changelog"
logged=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version) ||
  fail "the changelog is not in Debian's format"
[ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the changelog's last version is $logged"
# Debian's own checks, errors and warnings alike; as root lintian says it would rather not be.
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian finds fault with the package"; }
dpkg-deb -f "$deb" Suggests | grep -q bash-completion || fail "bash-completion is not suggested"
dpkg-deb -f "$deb" Description | grep -q ';' && fail "the description holds a list's ';'"
echo "$(basename "$deb"): $(wc -l <<<"$files") entries, Depends: $depends"
