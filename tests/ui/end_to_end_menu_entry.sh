#!/usr/bin/env bash
# The menu entry's StartupWMClass is the class of the program's main window: a desktop puts
# the running program under its entry by it, since the entry's name is not the program's.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

entry=$(dirname "$0")/../../desktop/io.github.brisklet.brisklet.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "the menu entry has no StartupWMClass"

start_program
# WM_CLASS(STRING) = "instance", "class"; the class is what desktops hold the entry's to,
# letter for letter.
window_class=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
[ "$window_class" = "$class" ] || fail "the main window's class is '$window_class', not $class"
echo "the main window's class is $class"
