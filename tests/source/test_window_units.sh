#!/bin/bash
# The main window (TForm1) and the viewer (TForm3) reach each other only through the two
# interfaces that start-up hands them (file_list_steps.h, file_viewer.h): no file of one
# window's code includes the other's unit or names the other's global window.
set -euo pipefail
ui=${1:?usage: test_window_units.sh SOURCE_DIR}/src/ui
status=0
check() { # the window's class and unit, the other's unit and global
  local files found
  files="$ui/$2.h $(grep -lE "\\b$1::" "$ui"/*.cpp)"
  if found=$(grep -nE "#[[:space:]]*include[[:space:]]*\"ui/$3\\.h\"|\\b$4\\b" $files); then
    echo "the code of $1 reaches $3 past its interface:"
    echo "$found"
    status=1
  fi
}
check TForm1 Unit1 Unit3 Form3
check TForm3 Unit3 Unit1 Form1
exit $status
