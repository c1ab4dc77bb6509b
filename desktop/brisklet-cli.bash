# bash completion for brisklet-cli, loaded by bash-completion
_brisklet_cli() {
  local cur prev words cword split i
  # -s takes "--line-ends=c" apart into the option and the value being completed.
  _init_completion -s || return
  case $prev in
    --line-ends)
      COMPREPLY=($(compgen -W 'keep crlf lf' -- "$cur"))
      return ;;
    --report)
      COMPREPLY=($(compgen -W 'text json' -- "$cur"))
      return ;;
    --files-from)
      _filedir
      return ;;
    --mask | --exclude)
      return ;;
  esac
  $split && return
  # After "--" every word is a PATH, one that starts with "-" too.
  for ((i = 1; i < cword; i++)); do
    [[ ${words[i]} == -- ]] && { _filedir; return; }
  done
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--keep-blanks --keep-empty-lines --keep-comments --no-trim
      --no-empty --no-comments --join-lines --bytes --one-pass --line-ends= --mask=
      --recursive --exclude= --hidden --files-from= --allow-no-match --dry-run --check
      --null --report= --quiet --help --version -r -n -0 -q -h -V --' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  # Files and folders, with blanks and quotes in their names kept whole.
  _filedir
}
complete -F _brisklet_cli brisklet-cli
