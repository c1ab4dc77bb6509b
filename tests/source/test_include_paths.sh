#!/bin/bash
# Every file under src/ includes by its library's folder ("platform/page_file.h"), so that
# each library's include root decides what it may see. A quoted include that climbs out of
# the including file's folder ("../platform/linux/file_io.h") is found beside the file,
# before any root is asked, and would pass the rule by; none may stand anywhere in src/.
set -euo pipefail
src=${1:?usage: test_include_paths.sh SOURCE_DIR}/src
if found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\.?/' "$src"); then
  echo "includes that climb out of their folder, past the include roots:"
  echo "$found"
  exit 1
fi
