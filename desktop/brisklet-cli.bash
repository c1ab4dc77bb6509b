# bash completion for brisklet-cli, loaded by bash-completion
_brisklet_cli() {
  local cur prev words cword split
  # -s takes "--line-ends=c" apart into the option and the value being completed.
  _init_completion -s || return
  case $prev in
    --line-ends)
      COMPREPLY=($(compgen -W 'keep crlf lf' -- "$cur"))
      return ;;
    --mask)
      return ;;
  esac
  $split && return
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--no-trim --no-empty --no-comments --join-lines --bytes --one-pass
      --line-ends= --mask= --recursive --dry-run --check --quiet --help --version
      -r -n -q -h -V --' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  # Files and folders, with blanks and quotes in their names kept whole.
  _filedir
}
complete -F _brisklet_cli brisklet-cli
