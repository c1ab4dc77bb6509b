#!/usr/bin/env bash
# Optimizes the same pages with the Linux and the Windows brisklet-cli under every
# combination of the clean-up switches and line ends, and compares the results byte for
# byte: the pages rewritten in place, standard output of the filter "-", exit statuses, the
# usage text, and the files that --exclude, --hidden and --files-from select. Prints the
# number of pages and option sets compared and every difference; exits 0 when there is
# none, 1 when there is one.
#
#   tests/windows/compare_with_linux.sh LINUX_CLI WINDOWS_CLI [PAGES_FOLDER]
#
# Each run compares every page and every option set, but each page under a share of the
# sets: page i (the inputs sorted by path) under the sets j where (i + j + seed) % 8 == 0,
# so that eight runs with consecutive seeds compare every pair. BRISKLET_SAMPLE_SEED gives
# the seed, by default the number of the day (UTC) since 1970; BRISKLET_FULL_SWEEP=1 compares
# every page under every set (make test-full).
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

sample_share=8
[ "${BRISKLET_FULL_SWEEP:-}" = 1 ] && sample_share=1
sample_seed=${BRISKLET_SAMPLE_SEED:-$(($(date -u +%s) / 86400))}
[[ $sample_seed =~ ^[0-9]{1,18}$ ]] || {
  echo "BRISKLET_SAMPLE_SEED is not a number: $sample_seed" >&2
  exit 2
}
sample_seed=$((10#$sample_seed)) # not octal for a leading zero

work=$(mktemp -d "${TMPDIR:-/tmp}/brisklet-compare.XXXXXX")
export BRISKLET_WINEPREFIX=$work/wine
trap '"$wine_run" --end-session; rm -rf "$work"' EXIT

# Each difference is a line of its own, counted at the end from what every set printed.
report() {
  echo "DIFFERENCE $*"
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

# Pages that the real ones may lack: every kind of line end (inside kept elements too), a
# last line without a break, blanks, comments in odd places, the empty page, a very long
# line, bytes that are not UTF-8, a byte-order mark, a NUL byte (refused by both), names
# with spaces and Cyrillic, a hidden page (left alone by both), a subfolder.
write_odd_pages() {
  local odd=$1
  mkdir -p "$odd/sub"
  printf '<p>\n  one  \n\n<!-- c -->\n</p>\n' >"$odd/lf-only.html"
  printf '<p>\r  one  \r\r<!-- c -->\r</p>\r' >"$odd/cr-only.html"
  printf '<p>\r\n  one  \r\n\r\n<!-- c -->\r\n</p>\r\n' >"$odd/crlf.html"
  printf 'a\r\nb\nc\rd\n\re\r\r\n\n' >"$odd/mixed-line-ends.html"
  printf '<p>the last line has no break  ' >"$odd/no-final-break.html"
  printf '<!DOCTYPE html><html><head><title>x</title></head><body><p>x</p></body></html>' \
    >"$odd/minified-one-line.html"
  printf '<p>\r\n<script>\r\nvar a;\r\n</script>\r\n<pre>\n a\r b\r\n</pre>\r\n<textarea>\r\nx\r\n</textarea>\r\n<!--[if IE]>\r\n<p>\r\n<![endif]-->\r\n<a title="a\r\n b">x</a>\r\n' \
    >"$odd/kept-line-ends.html"
  printf '<p>a</p>\n<pre>\r\n x ' >"$odd/kept-to-the-end-no-final-break.html"
  printf '\xef\xbb\xbf \r\n  <p>bom</p>' >"$odd/utf8-bom-blank-line.html"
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

# The inputs that option set $1 takes, copied to the folder $2 under their paths.
write_sample() {
  local set=$1 sample=$2 i
  rm -rf "$sample"
  mkdir "$sample"
  for i in "${!input_pages[@]}"; do
    if (((i + set + sample_seed) % sample_share == 0)); then
      printf '%s\0' "${input_pages[i]}"
    fi
  done | (cd "$work/inputs" && xargs -0 -r cp -a --parents -t "$sample")
}

# One option set, pages rewritten in place: each tool gets a copy of the set's sample.
compare_in_place() {
  local name=$1
  shift
  local linux_status windows_status
  rm -rf "$scratch/linux" "$scratch/windows"
  cp -a "$scratch/sample" "$scratch/linux"
  cp -a "$scratch/sample" "$scratch/windows"
  (cd "$scratch/linux" && run_linux -q -r "$@" . 2>"$scratch/linux.err")
  linux_status=$?
  (cd "$scratch/windows" && run_windows -q -r "$@" . 2>"$scratch/windows.err")
  windows_status=$?
  # A silent Wine start (see run_windows_filter) runs nothing: the run goes again on a fresh
  # copy, in case it was the tool after all.
  if [ "$windows_status" -ne 0 ] && [ ! -s "$scratch/windows.err" ]; then
    echo "a silent Wine start (status $windows_status) with -q -r $*; tried again"
    rm -rf "$scratch/windows"
    cp -a "$scratch/sample" "$scratch/windows"
    (cd "$scratch/windows" && run_windows -q -r "$@" . 2>"$scratch/windows.err")
    windows_status=$?
  fi
  if [ "$linux_status" -ne "$windows_status" ]; then
    report "[$name] in place: exit status $linux_status on Linux, $windows_status on Windows"
    head -5 "$scratch/linux.err" | awk '{ print "  Linux: " $0 }'
    head -5 "$scratch/windows.err" | awk '{ print "  Windows: " $0 }'
  fi
  (cd "$scratch/linux" && find . -type f | sed 's|^\./||' | sort) >"$scratch/linux.files"
  (cd "$scratch/windows" && find . -type f | sed 's|^\./||' | sort) >"$scratch/windows.files"
  while IFS= read -r extra; do
    report "[$name] in place: only in Linux's result: $extra"
  done < <(comm -23 "$scratch/linux.files" "$scratch/windows.files")
  while IFS= read -r extra; do
    report "[$name] in place: only in Windows' result: $extra"
  done < <(comm -13 "$scratch/linux.files" "$scratch/windows.files")
  while IFS= read -r page; do
    [ -f "$scratch/windows/$page" ] || continue
    compare_bytes "[$name] in place, $page" "$scratch/linux/$page" "$scratch/windows/$page"
  done <"$scratch/linux.files"
}

# The Windows tool as a filter, into windows.out and windows.err. Under load a Wine start
# now and then ends with status 1 before the program runs, with nothing on either stream
# (about one start in two thousand); the tool itself never fails without a word, so such a
# start is tried once more, and said so.
run_windows_filter() {
  local input status
  input=$(mktemp "$scratch/input.XXXXXX")
  cat >"$input"
  run_windows "$@" <"$input" >"$scratch/windows.out" 2>"$scratch/windows.err"
  status=$?
  if [ "$status" -ne 0 ] && [ ! -s "$scratch/windows.out" ] && [ ! -s "$scratch/windows.err" ]; then
    echo "a silent Wine start (status $status) with $*; tried again"
    run_windows "$@" <"$input" >"$scratch/windows.out" 2>"$scratch/windows.err"
    status=$?
  fi
  rm -f "$input"
  return "$status"
}

# One option set through the filter "-", for the generated pages of its sample (a Wine
# start each).
compare_filtered() {
  local name=$1
  shift
  local page linux_status windows_status
  while IFS= read -r page; do
    run_linux "$@" - <"$scratch/sample/$page" >"$scratch/linux.out" 2>"$scratch/linux.err"
    linux_status=$?
    run_windows_filter "$@" - <"$scratch/sample/$page"
    windows_status=$?
    # What each printed on standard error says which side failed, and why.
    [ "$linux_status" -eq "$windows_status" ] ||
      report "[$name] filter, $page: exit status $linux_status on Linux, $windows_status on" \
        "Windows; Linux said: $(head -c 300 "$scratch/linux.err"); Windows said:" \
        "$(head -c 300 "$scratch/windows.err")"
    compare_bytes "[$name] filter, $page" "$scratch/linux.out" "$scratch/windows.out"
  done < <(cd "$scratch/sample" && find odd -type f 2>/dev/null | sort)
}

# One option set in a scratch folder of its own, $1, its sample written there: the sets run a
# few at a time.
compare_set() {
  local set=$1
  shift
  scratch=$work/set-$set
  mkdir "$scratch"
  write_sample "$set" "$scratch/sample"
  compare_in_place "$*" "$@"
  compare_filtered "$*" "$@"
  rm -rf "$scratch"
}

# How many pages set $1 takes.
sample_size() {
  local first=$(((sample_share - ($1 + sample_seed) % sample_share) % sample_share))
  echo $((first < ${#input_pages[@]} ? (${#input_pages[@]} - 1 - first) / sample_share + 1 : 0))
}

# The files that --exclude, --hidden and --files-from select among the generated pages, as a
# dry run lists them (-0), and its exit status: the same on both, separators aside.
compare_selection() {
  local linux_status windows_status
  (cd "$work/inputs" && run_linux -n -0 "$@" <"$work/list" >"$scratch/linux.out" 2>/dev/null)
  linux_status=$?
  (cd "$work/inputs" && run_windows_filter -n -0 "$@" <"$work/list")
  windows_status=$?
  [ "$linux_status" -eq "$windows_status" ] ||
    report "[$*] selection: exit status $linux_status on Linux, $windows_status on Windows"
  tr '\\' / <"$scratch/windows.out" >"$scratch/windows.selection"
  compare_bytes "[$*] selection" "$scratch/linux.out" "$scratch/windows.selection"
}

compare_selections() {
  printf 'odd/crlf.html\0odd/sub\0odd/.hidden.html\0' >"$work/list"
  compare_selection -r --exclude=sub --exclude='*.HTM' odd
  compare_selection -r --hidden --exclude='s*/*' --exclude='*line*' odd
  compare_selection --files-from=- -0
  tr '\0' '\n' <"$work/list" >"$work/lines"
  compare_selection --files-from="$work/lines" --exclude=inner.html
}

compare_usage() {
  run_linux --help >"$scratch/linux.out" 2>&1
  run_windows --help >"$scratch/windows.out" 2>&1
  compare_bytes "--help" "$scratch/linux.out" "$scratch/windows.out"
}

write_inputs "$work/inputs"
mapfile -t input_pages < <(cd "$work/inputs" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
mapfile -t switches < <(clean_up_switches)
[ ${#switches[@]} -gt 0 ] || {
  echo "no clean-up switches found in $linux_cli --help" >&2
  exit 2
}

if [ "$sample_share" -eq 1 ]; then
  echo "every page under every option set (BRISKLET_FULL_SWEEP=1)"
else
  echo "each page under one option set in $sample_share, seed $sample_seed" \
    "(BRISKLET_SAMPLE_SEED=$sample_seed compares the same; BRISKLET_FULL_SWEEP=1 all)"
fi
scratch=$work/usage
mkdir "$scratch"
compare_usage >"$work/usage.log"
compare_selections >>"$work/usage.log"
# A Wine start mostly waits, on its server and its loader, so two cores keep three sets busy;
# each set's lines are printed in the sets' order once all are done.
parallel_sets=3
logs=()
running=0
option_sets=0
pairs=0
for ((mask = 0; mask < 1 << ${#switches[@]}; mask++)); do
  chosen=()
  for ((i = 0; i < ${#switches[@]}; i++)); do
    ((mask & 1 << i)) && chosen+=("${switches[i]}")
  done
  for line_ends in keep crlf lf; do
    options=("${chosen[@]}" "--line-ends=$line_ends")
    if ((running == parallel_sets)); then
      wait -n
      running=$((running - 1))
    fi
    compare_set "$option_sets" "${options[@]}" >"$work/set-$option_sets.log" 2>&1 &
    running=$((running + 1))
    pairs=$((pairs + $(sample_size "$option_sets")))
    option_sets=$((option_sets + 1))
  done
done
wait

for ((set = 0; set < option_sets; set++)); do
  logs+=("$work/set-$set.log")
done
cat "$work/usage.log" "${logs[@]}"
differences=$(cat "$work/usage.log" "${logs[@]}" | grep -c '^DIFFERENCE')

real_pages=$(find "$work/inputs/real" -type f | wc -l)
odd_pages=$(find "$work/inputs/odd" -type f | wc -l)
echo "compared $((real_pages + odd_pages)) pages ($real_pages real, $odd_pages generated)" \
  "under $option_sets option sets, $pairs pairs of them: $differences differences"
[ "$differences" -eq 0 ]
