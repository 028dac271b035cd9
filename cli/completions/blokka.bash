# bash completion for blokka: its options, read from its own --help so that they never differ
# from the program's, file names for INPUT and for -o/--output, nothing for the numbers of --short and -j/--jobs.

# The options of the blokka that is run: "-o", "--output=" (a trailing "=" takes a value).
_blokka_options() {
  local line short='^ +(-[[:alnum:]]), (--[[:alnum:]-]+=?)' long='^ +(--[[:alnum:]-]+=?)'
  while IFS= read -r line; do
    if [[ $line =~ $short ]]; then
      printf '%s\n%s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif [[ $line =~ $long ]]; then
      printf '%s\n' "${BASH_REMATCH[1]}"
    fi
  done < <("$1" --help 2>/dev/null)
}

# File and folder names that start with $1, each with $2 before it.
_blokka_files() {
  local IFS=$'\n'
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -f -P "${2-}" -- "$1"))
}

_blokka() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev='' before='' option='' i
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD - 2]}
  COMPREPLY=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      _blokka_files "$cur"
      return
    fi
  done
  # Readline splits at "=": "--output=no" arrives as "--output", "=", "no", unless the user
  # took "=" out of COMP_WORDBREAKS, when it arrives whole.
  if [[ $cur == = ]]; then
    option=$prev
    cur=''
  elif [[ $prev == = ]]; then
    option=$before
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    cur=${cur#*=}
  elif [[ $prev == -o || $prev == --output || $prev == --short || $prev == -j || $prev == --jobs ]]; then
    option=$prev
  fi
  case $option in
    -o | --output)
      if [[ ${COMP_WORDS[COMP_CWORD]} == --*=* ]]; then
        _blokka_files "$cur" "$option="
      else
        _blokka_files "$cur"
      fi
      return
      ;;
    --short | -j | --jobs) return ;;
  esac
  if [[ $cur == -* ]]; then
    local IFS=$'\n'
    COMPREPLY=($(compgen -W "$(_blokka_options "$1")" -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi
  _blokka_files "$cur"
}
complete -F _blokka blokka
