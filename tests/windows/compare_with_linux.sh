#!/usr/bin/env bash
# Optimizes the same pages with the Linux and the Windows brisklet-cli under every
# combination of the clean-up switches and line ends, and compares the results byte for
# byte: the pages rewritten in place, standard output of the filter "-", exit statuses and
# the usage text. Prints the number of pages and option sets compared and every difference;
# exits 0 when there is none, 1 when there is one.
#
#   tests/windows/compare_with_linux.sh LINUX_CLI WINDOWS_CLI [PAGES_FOLDER]
#
# A WINDOWS_CLI whose name ends in .exe runs under Wine (scripts/wine-run, one prefix for
# the whole comparison); any other runs as it is, so that the script can be tried with the
# Linux tool in both roles. PAGES_FOLDER (default /usr/share/doc/sqlite3) gives the real
# pages, its files that the tool's default mask takes; odd pages are generated beside them.
set -uo pipefail

usage() {
  echo "usage: tests/windows/compare_with_linux.sh LINUX_CLI WINDOWS_CLI [PAGES_FOLDER]" >&2
  exit 2
}
{ [ $# -ge 2 ] && [ $# -le 3 ]; } || usage
linux_cli=$(realpath "$1") || usage
windows_cli=$(realpath "$2") || usage
pages=${3:-/usr/share/doc/sqlite3}
[ -d "$pages" ] || usage
wine_run=$(realpath "$(dirname "$0")/../../scripts/wine-run")

work=$(mktemp -d "${TMPDIR:-/tmp}/brisklet-compare.XXXXXX")
export BRISKLET_WINEPREFIX=$work/wine
trap '"$wine_run" --end-session; rm -rf "$work"' EXIT

differences=0

report() {
  echo "DIFFERENCE $*"
  differences=$((differences + 1))
}

run_linux() {
  "$linux_cli" "$@"
}

run_windows() {
  if [[ $windows_cli == *.exe ]]; then
    "$wine_run" "$windows_cli" "$@"
  else
    "$windows_cli" "$@"
  fi
}

# The switches of the usage's "Clean-ups" section (the clean-ups and --one-pass), so that a
# new one is compared without a change here.
clean_up_switches() {
  run_linux --help | sed -n '/^Clean-ups/,/--line-ends/p' | grep -v -- '--line-ends' |
    sed -n 's/^ *\(--[a-z-]*\).*/\1/p'
}

# Pages that the real ones may lack: every kind of line end, blanks, comments in odd
# places, the empty page, a very long line, bytes that are not UTF-8, a NUL byte (refused
# by both), names with spaces and Cyrillic, a hidden page (left alone by both), a subfolder.
write_odd_pages() {
  local odd=$1
  mkdir -p "$odd/sub"
  printf '<p>\n  one  \n\n<!-- c -->\n</p>\n' >"$odd/lf-only.html"
  printf '<p>\r  one  \r\r<!-- c -->\r</p>\r' >"$odd/cr-only.html"
  printf '<p>\r\n  one  \r\n\r\n<!-- c -->\r\n</p>\r\n' >"$odd/crlf.html"
  printf 'a\r\nb\nc\rd\n\re\r\r\n\n' >"$odd/mixed-line-ends.html"
  printf '<p>the last line has no break  ' >"$odd/no-final-break.html"
  printf '\r\n\n\r\r\n' >"$odd/only-line-breaks.html"
  printf 'a  \t\n\t b\t \n   \n\t\n c \r\n \r\n' >"$odd/trailing-blanks.html"
  printf '\f a \v\n\xc2\xa0b\xc2\xa0\n' >"$odd/other-blanks.html"
  printf 'a<!-- one <!-- two --> three -->b\n<!--<!---->-->\n' >"$odd/comments-nested.html"
  printf 'a <!-- never closed\nb\n  \nc\n' >"$odd/comment-unclosed.html"
  printf 'x<!--\nline\n-->y\n<!---->z<!--->w-->v\n<!-->u\n' >"$odd/comments-across-lines.html"
  printf '<!- - no -->\n<!--a--><!--b-->\n-->\n--><!--\n' >"$odd/comment-markers.html"
  : >"$odd/empty.html"
  printf '\xef\xbb\xbf  <p>bom</p>  \n' >"$odd/utf8-bom.html"
  printf '  <p>\xcf\xf0\xe8\xe2\xe5\xf2</p>  \r\n' >"$odd/cp1251.html"
  printf 'a\0b\n' >"$odd/nul-byte.html"
  printf '  <p>hidden</p>  \n' >"$odd/.hidden.html"
  printf '  <p>name</p>  \n\n' >"$odd/страница с пробелом.html"
  printf '  <P>UPPER</P>  \n\n' >"$odd/UPPER.HTM"
  printf '  <p>inner</p>  \n\n<!-- x -->\n' >"$odd/sub/inner.html"
  awk 'BEGIN { for (i = 0; i < 100000; i++) printf "  word <!-- c%d -->  ", i; print "  " }' \
    >"$odd/very-long-line.html"
}

write_inputs() {
  local inputs=$1
  mkdir -p "$inputs/real"
  (cd "$pages" && find . -type f -name '*.htm*' -exec cp --parents -t "$inputs/real" {} +)
  write_odd_pages "$inputs/odd"
}

# Reports $2 (Linux's bytes) and $3 (Windows') under $1 unless they are the same: where
# they first differ, or which one ends early.
compare_bytes() {
  local what=$1 linux=$2 windows=$3 where
  cmp -s "$linux" "$windows" && return
  where=$(cmp "$linux" "$windows" 2>&1 | sed -e "s|^$linux $windows differ: |first difference at |" \
    -e "s|^cmp: EOF on $linux which is empty|Linux's result is empty|" \
    -e "s|^cmp: EOF on $windows which is empty|Windows' result is empty|" \
    -e "s|^cmp: EOF on $linux|Linux's result ends|" -e "s|^cmp: EOF on $windows|Windows' result ends|")
  report "$what: $where"
}

# One option set, pages rewritten in place: each tool gets a copy of the inputs.
compare_in_place() {
  local name=$1
  shift
  local linux_status windows_status
  rm -rf "$work/linux" "$work/windows"
  cp -a "$work/inputs" "$work/linux"
  cp -a "$work/inputs" "$work/windows"
  (cd "$work/linux" && run_linux -q -r "$@" . 2>"$work/linux.err")
  linux_status=$?
  (cd "$work/windows" && run_windows -q -r "$@" . 2>"$work/windows.err")
  windows_status=$?
  if [ "$linux_status" -ne "$windows_status" ]; then
    report "[$name] in place: exit status $linux_status on Linux, $windows_status on Windows"
    head -5 "$work/linux.err" | awk '{ print "  Linux: " $0 }'
    head -5 "$work/windows.err" | awk '{ print "  Windows: " $0 }'
  fi
  (cd "$work/linux" && find . -type f | sed 's|^\./||' | sort) >"$work/linux.files"
  (cd "$work/windows" && find . -type f | sed 's|^\./||' | sort) >"$work/windows.files"
  while IFS= read -r extra; do
    report "[$name] in place: only in Linux's result: $extra"
  done < <(comm -23 "$work/linux.files" "$work/windows.files")
  while IFS= read -r extra; do
    report "[$name] in place: only in Windows' result: $extra"
  done < <(comm -13 "$work/linux.files" "$work/windows.files")
  while IFS= read -r page; do
    [ -f "$work/windows/$page" ] || continue
    compare_bytes "[$name] in place, $page" "$work/linux/$page" "$work/windows/$page"
  done <"$work/linux.files"
}

# The Windows tool as a filter, into windows.out and windows.err. Under load a Wine start
# now and then ends with status 1 before the program runs, with nothing on either stream
# (about one start in two thousand); the tool itself never fails without a word, so such a
# start is tried once more, and said so.
run_windows_filter() {
  local input status
  input=$(mktemp "$work/input.XXXXXX")
  cat >"$input"
  run_windows "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"
  status=$?
  if [ "$status" -ne 0 ] && [ ! -s "$work/windows.out" ] && [ ! -s "$work/windows.err" ]; then
    echo "a silent Wine start (status $status) with $*; tried again"
    run_windows "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"
    status=$?
  fi
  rm -f "$input"
  return "$status"
}

# One option set through the filter "-", for the generated pages (a Wine start each).
compare_filtered() {
  local name=$1
  shift
  local page linux_status windows_status
  while IFS= read -r page; do
    run_linux "$@" - <"$work/inputs/$page" >"$work/linux.out" 2>"$work/linux.err"
    linux_status=$?
    run_windows_filter "$@" - <"$work/inputs/$page"
    windows_status=$?
    # What each printed on standard error says which side failed, and why.
    [ "$linux_status" -eq "$windows_status" ] ||
      report "[$name] filter, $page: exit status $linux_status on Linux, $windows_status on" \
        "Windows; Linux said: $(head -c 300 "$work/linux.err"); Windows said:" \
        "$(head -c 300 "$work/windows.err")"
    compare_bytes "[$name] filter, $page" "$work/linux.out" "$work/windows.out"
  done < <(cd "$work/inputs" && find odd -type f | sort)
}

compare_usage() {
  run_linux --help >"$work/linux.out" 2>&1
  run_windows --help >"$work/windows.out" 2>&1
  compare_bytes "--help" "$work/linux.out" "$work/windows.out"
}

write_inputs "$work/inputs"
mapfile -t switches < <(clean_up_switches)
[ ${#switches[@]} -gt 0 ] || {
  echo "no clean-up switches found in $linux_cli --help" >&2
  exit 2
}

compare_usage
option_sets=0
for ((mask = 0; mask < 1 << ${#switches[@]}; mask++)); do
  chosen=()
  for ((i = 0; i < ${#switches[@]}; i++)); do
    ((mask & 1 << i)) && chosen+=("${switches[i]}")
  done
  for line_ends in keep crlf lf; do
    options=("${chosen[@]}" "--line-ends=$line_ends")
    compare_in_place "${options[*]}" "${options[@]}"
    compare_filtered "${options[*]}" "${options[@]}"
    option_sets=$((option_sets + 1))
  done
done

real_pages=$(find "$work/inputs/real" -type f | wc -l)
odd_pages=$(find "$work/inputs/odd" -type f | wc -l)
echo "compared $((real_pages + odd_pages)) pages ($real_pages real, $odd_pages generated)" \
  "under $option_sets option sets: $differences differences"
[ "$differences" -eq 0 ]
