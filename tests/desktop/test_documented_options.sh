#!/bin/bash
# Every long option that brisklet-cli --help lists is documented in the manual page and the
# README and completed by the bash completion, so that an option added to the tool's table
# (a new clean-up) cannot be left out of any of them.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

options=$("$build/brisklet-cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "no options in --help"; exit 1; }

manual=$(sed 's/\\-/-/g' "$source_dir/desktop/brisklet-cli.1")
completion=$(cat "$source_dir/desktop/brisklet-cli.bash")
readme=$(cat "$source_dir/README.md")

missing=0
for option in $options; do
  for place in manual completion readme; do
    if ! grep -q -- "$option\b" <<<"${!place}"; then
      echo "$option is missing from the $place"
      missing=1
    fi
  done
done
exit $missing
