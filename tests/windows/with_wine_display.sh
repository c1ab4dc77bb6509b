#!/usr/bin/env bash
# Runs a check of brisklet.exe's windows on an X server of its own (tests/ui/with_xvfb.sh),
# in a Wine session of its own booted on that server:
#
#   tests/windows/with_wine_display.sh [--unmanaged-windows] COMMAND [ARGUMENT...]
#
# Wine draws a program's windows on the X display that its prefix was booted with, and a
# prefix booted without one never shows a window: so such a check never runs in the headless
# tests' session. Every scripts/wine-run of COMMAND runs in the check's session, which ends
# with it.
#
# --unmanaged-windows: Wine waits up to two seconds for a window manager to take each window
# it hides (a message box that closes, a window that goes), and there is none on the server.
# Its windows then draw their own frames and go at once; each X window is then the whole
# window, frame included, not its client area alone.
#
# Outside CI a machine without Wine, Xvfb or xdotool skips the check (exit 77); CI has them
# all (scripts/install-deps windows).
set -euo pipefail

if [ -z "${BRISKLET_ON_WINE_DISPLAY:-}" ]; then
  missing=()
  for tool in wine Xvfb xdotool; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "${CI:-}" = true ]; then
      echo "the windows' checks need ${missing[*]}: scripts/install-deps windows installs them"
      exit 1
    fi
    echo "SKIPPED: ${missing[*]} not installed (scripts/install-deps windows)"
    exit 77
  fi
  # The windows' titles are Russian, and Wine and xdotool both read and write them in the
  # locale's encoding: a bare machine's environment has none that holds Cyrillic.
  export LC_ALL=C.UTF-8 BRISKLET_ON_WINE_DISPLAY=1
  exec "$(dirname "$0")/../ui/with_xvfb.sh" "$0" "$@"
fi

wine_run=$(dirname "$0")/../../scripts/wine-run

session=$(mktemp -d)
export BRISKLET_WINEPREFIX=$session/prefix
end_session() {
  "$wine_run" --end-session
  rm -rf "$session"
}
trap end_session EXIT

if [ "${1:-}" = --unmanaged-windows ]; then
  shift
  "$wine_run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
fi
status=0
"$@" || status=$?
exit "$status"
