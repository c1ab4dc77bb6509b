#!/bin/bash
# brisklet-cli's completion in a bash with bash-completion loaded, as a user meets it.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
loader=/usr/share/bash-completion/bash_completion
[ -r "$loader" ] || { echo "bash-completion is missing; scripts/install-deps test installs it"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/names" "$scratch/names/sub folder"
touch "$scratch/names/with blank.html" "$scratch/names/plain.html" "$scratch/names/it's [1].html"
failed=0

# What the completion offers for a line, one a line: the completion function called as
# bash calls it, with the words bash breaks the line into (at unquoted blanks, and each "="
# a word of its own).
offers() {
  (cd "$scratch/names" && LINE=$1 bash -c '
    source "$1"; source "$2"
    COMP_LINE=$LINE; COMP_POINT=${#LINE}
    COMP_WORDS=(); word=""; escaped=false
    for ((i = 0; i < ${#LINE}; i++)); do
      c=${LINE:i:1}
      if $escaped; then word+=$c; escaped=false
      elif [[ $c == "\\" ]]; then word+=$c; escaped=true
      elif [[ $c == " " ]]; then [ -n "$word" ] && COMP_WORDS+=("$word"); word=""
      elif [[ $c == "=" ]]; then [ -n "$word" ] && COMP_WORDS+=("$word"); COMP_WORDS+=("="); word=""
      else word+=$c; fi
    done
    COMP_WORDS+=("$word")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _brisklet_cli 2> >(grep -v "not currently executing completion function" >&2)
    printf "%s\n" "${COMPREPLY[@]}"' bash "$loader" "$source_dir/desktop/brisklet-cli.bash")
}

while IFS='|' read -r line expected; do
  got=$(offers "$line" | sort | paste -sd'|')
  if [ "$got" != "$expected" ]; then
    echo "completing '$line' offers '$got', not '$expected'"
    failed=1
  fi
done <<'CASES'
brisklet-cli --line-ends=|crlf|keep|lf
brisklet-cli --line-ends=c|crlf
brisklet-cli --line-ends c|crlf
brisklet-cli --line-ends |crlf|keep|lf
brisklet-cli --mask=|
brisklet-cli --one|--one-pass
brisklet-cli --li|--line-ends=
brisklet-cli -q |it's [1].html|plain.html|sub folder|with blank.html
brisklet-cli --keep-e|--keep-empty-lines
brisklet-cli --report=|json|text
brisklet-cli --files-from=p|plain.html
brisklet-cli --exclude=|
brisklet-cli -- -|
brisklet-cli -r -- p|plain.html
CASES

# What a Tab leaves on the line in an interactive bash on a terminal: the line is typed,
# Tab pressed, then the line is made the arguments of a printf that shows each word as the
# command would get it. Readline does its own quoting of names, which only a real terminal
# shows.
cat >"$scratch/bashrc" <<RC
PS1='$ '
bind 'set bell-style none'
source '$loader'
source '$source_dir/desktop/brisklet-cli.bash'
RC
completed() {
  {
    sleep 1
    printf '%s\t' "$1"
    sleep 1
    printf '\001printf "<%%s>\\n" \n'
    sleep 1
    printf 'exit\n'
  } | (cd "$scratch/names" && INPUTRC=/dev/null timeout 20 script -qfc "bash --rcfile '$scratch/bashrc' -i" /dev/null) |
    tr -d '\r' | sed -n 's/.*<\(.*\)>$/\1/p' | tail -n 1
}

while IFS='|' read -r line expected; do
  got=$(completed "$line")
  if [ "$got" != "$expected" ]; then
    echo "Tab after '$line' gives the word '$got', not '$expected'"
    failed=1
  fi
done <<'CASES'
brisklet-cli w|with blank.html
brisklet-cli with\ b|with blank.html
brisklet-cli "with b|with blank.html
brisklet-cli it|it's [1].html
brisklet-cli -r su|sub folder/
brisklet-cli --line-ends=c|--line-ends=crlf
brisklet-cli --line-ends k|keep
CASES
exit $failed
