#!/usr/bin/env bash
# scripts/wine-run passes a program's exit status and standard streams through untouched,
# with and without a session's prefix, and leaves neither a prefix nor a Wine process.
#   tests/windows/test_wine_run.sh scripts/wine-run echo_status.exe
set -uo pipefail

wine_run=${1:?usage: test_wine_run.sh WINE_RUN ECHO_STATUS.exe}
echo_status=${2:?usage: test_wine_run.sh WINE_RUN ECHO_STATUS.exe}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs in the background and subshells fail too, so failures are kept in a file.
fail() {
  echo "FAIL: $*" | tee -a "$scratch/failures" >&2
}

# Live processes (not zombies, whose environment is gone) whose Wine prefix lies under $1.
processes_under() {
  grep -lzs "^WINEPREFIX=$1" /proc/[0-9]*/environ | cut -d/ -f3
}

# Runs echo_status.exe with status $1 on the bytes of $2 and checks what comes back; runs
# with different statuses may go at once.
check_run() {
  local status=$1 input=$2 got
  local out=$scratch/out.$status err=$scratch/err.$status
  "$wine_run" "$echo_status" "$status" "said on stderr" <"$input" >"$out" 2>"$err"
  got=$?
  [ "$got" -eq "$status" ] || fail "exit status $got, not $status"
  cmp -s "$input" "$out" || fail "standard output differs from the input (status $status)"
  [ "$(cat "$err")" = "said on stderr" ] ||
    fail "standard error holds more than the program wrote (status $status): $(cat "$err")"
}

printf 'a\r\nb\nc\rd\0e\n\xff' >"$scratch/bytes"
: >"$scratch/empty"

# A run of its own: its prefix is made in TMPDIR and gone afterwards.
own=$scratch/own
mkdir "$own"
(
  unset BRISKLET_WINEPREFIX
  export TMPDIR=$own
  check_run 3 "$scratch/bytes"
)
[ -z "$(ls -A "$own")" ] || fail "a run of its own left $(ls -A "$own") in TMPDIR"
[ -z "$(processes_under "$own")" ] || fail "a run of its own left processes: $(processes_under "$own")"

# A session: two first runs at once share one new prefix; --end-session removes it.
export BRISKLET_WINEPREFIX=$scratch/session
(check_run 0 "$scratch/empty") &
(check_run 255 "$scratch/bytes") &
wait
check_run 7 "$scratch/bytes"
[ -d "$BRISKLET_WINEPREFIX/drive_c" ] || fail "the session's prefix is not kept between runs"
"$wine_run" --end-session || fail "--end-session failed"
[ ! -e "$BRISKLET_WINEPREFIX" ] || fail "--end-session left the prefix"
[ -z "$(processes_under "$BRISKLET_WINEPREFIX")" ] ||
  fail "--end-session left processes: $(processes_under "$BRISKLET_WINEPREFIX")"

[ ! -s "$scratch/failures" ]
