#!/usr/bin/env bash
# Runs BUILD_DIR/brisklet-cli over copies of real and generated pages with each set of
# options, and has headless Chromium read every copy against its original:
#
#   tests/browser/run.sh BUILD_DIR
#
# The default options and --join-lines keep what a browser shows, so any difference there
# fails. --bytes cleans up preformatted text too; what it changes is only reported. Needs
# `npm ci` in tests/browser first (make test-browser does both).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: tests/browser/run.sh BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cli=$(cd "$1" && pwd)/brisklet-cli
[ -x "$cli" ] || { echo "run.sh: no $cli; build first (make)" >&2; exit 2; }
real_pages=/usr/share/doc/sqlite3
[ -d "$real_pages" ] || { echo "run.sh: no $real_pages; scripts/install-deps browser" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The SQLite documentation with its style sheets and images beside the pages, as a reader
# has it; its gzipped changelog is no page.
mkdir "$work/sqlite3-doc"
tar -C "$real_pages" --exclude='*.gz' -cf - . | tar -C "$work/sqlite3-doc" -xf -
node "$here/generate_pages.mjs" "$work/generated"

# label, options; the first two must not change what a reader sees.
sets=(
  '(default)' ''
  '--join-lines' '--join-lines'
  '--bytes' '--bytes'
  '--bytes --join-lines' '--bytes --join-lines'
)

status=0
for group in sqlite3-doc generated; do
  mkdir "$work/$group-copies"
  compare=(node "$here/compare.mjs" "--title=$group" "$work/$group")
  for ((i = 0; i < ${#sets[@]}; i += 2)); do
    label=${sets[i]}
    read -ra options <<<"${sets[i + 1]}"
    copy=$work/$group-copies/$((i / 2))
    cp -R "$work/$group" "$copy"
    "$cli" -q -r "${options[@]}" "$copy"
    if ((i < 4)); then
      compare+=(--set "$label" "$copy")
    else
      compare+=(--report "$label" "$copy")
    fi
  done
  "${compare[@]}" || status=1
  echo
done
exit $status
