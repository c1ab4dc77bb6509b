# bash completion for brisklet-cli
_brisklet_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  # bash breaks "--line-ends=c" into "--line-ends", "=" and "c": the value is completed
  # after the "=", as if it stood apart.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi
  case $prev in
    --line-ends)
      COMPREPLY=($(compgen -W 'keep crlf lf' -- "$cur"))
      return ;;
    --mask)
      return ;;
  esac
  case $cur in
    --line-ends=*)
      COMPREPLY=($(compgen -W 'keep crlf lf' -- "${cur#--line-ends=}"))
      return ;;
    -*)
      COMPREPLY=($(compgen -W '--no-trim --no-empty --no-comments --join-lines --one-pass --line-ends=
        --mask= --recursive --dry-run --check --quiet --help --version -r -n -q -h -V --' \
        -- "$cur"))
      [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
      return ;;
  esac
  # One name a line, so that names with blanks stay whole; readline quotes them.
  compopt -o filenames
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _brisklet_cli brisklet-cli
