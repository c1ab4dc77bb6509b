#!/usr/bin/env bash
# Clicks TBut_Help and waits for the help window, moves it aside and clicks TBut_Close:
# the program ends, with exit code 0.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<p>page</p>\r\n' >"$folder/a.htm"

start_program
click_tool_button 4
find_window '^Помощь$'
help=$found

# The help window opens centred, over the main window's tool bar: move it aside, as a
# user would, before the close button can be reached.
xdotool windowmove --sync "$help" 0 0
click_tool_button 5
expect_program_ended "TBut_Close"
echo "TBut_Help showed the help window; TBut_Close ended the program with exit code 0"
