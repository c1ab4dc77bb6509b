#!/bin/bash
# The main window (TForm1) and the viewer (TForm3) reach each other only through the two
# interfaces that start-up hands them (file_list_steps.h, file_viewer.h): no file of one
# window's code includes the other's unit or names the other's global window, and neither
# window's behaviour (window_logic/) includes the other's.
set -euo pipefail
src=${1:?usage: test_window_units.sh SOURCE_DIR}/src
ui=$src/ui
logic=$src/window_logic
status=0
report() { # what reaches past the interface, the lines found
  echo "$1 reaches $2 past its interface:"
  echo "$3"
  status=1
}
check() { # the window's class and unit, the other's unit and global
  local files found
  files="$ui/$2.h $(grep -lE "\\b$1::" "$ui"/*.cpp)"
  if found=$(grep -nE "#[[:space:]]*include[[:space:]]*\"ui/$3\\.h\"|\\b$4\\b" $files); then
    report "the code of $1" "$3" "$found"
  fi
}
check_behaviour() { # the behaviour's files, the other behaviour's header and class
  local found
  if found=$(grep -nE "#[[:space:]]*include[[:space:]]*\"window_logic/$2\\.h\"|\\b$3\\b" \
    "$logic/$1".h "$logic/$1".cpp); then
    report "$1" "$2" "$found"
  fi
}
check TForm1 Unit1 Unit3 Form3
check TForm3 Unit3 Unit1 Form1
check_behaviour main_window_behaviour viewer_behaviour ViewerBehaviour
check_behaviour viewer_behaviour main_window_behaviour MainWindowBehaviour
exit $status
