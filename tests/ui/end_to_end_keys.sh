#!/usr/bin/env bash
# The keyboard alone: F1 shows the help window, and Ctrl+Q in the main window ends the
# program with exit code 0.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<p>page</p>\r\n' >"$folder/a.htm"

start_program
xdotool windowfocus --sync "$win" key F1
find_window '^Помощь$'
xdotool windowfocus --sync "$win" key ctrl+q
expect_program_ended "Ctrl+Q"
echo "F1 showed the help window; Ctrl+Q ended the program with exit code 0"
