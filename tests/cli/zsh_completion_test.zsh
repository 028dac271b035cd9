#!/bin/zsh -f
# The zsh completion of blokka, asked by an interactive zsh on a pseudo-terminal as a user asks
# it, with Tab; compadd is wrapped to print each match it adds. Runs in a temporary folder of
# known files. Usage: zsh_completion_test.zsh COMPLETION_FOLDER BLOKKA
zmodload zsh/zpty || exit 1

COMPLETIONS=${1:A}
BLOKKA=${2:A}
FOLDER=$(mktemp -d /tmp/blokka-zsh-completion-XXXXXX)
trap 'zpty -d shell 2>/dev/null; rm -rf $FOLDER' EXIT
mkdir $FOLDER/bin $FOLDER/files $FOLDER/files/drafts
ln -s $BLOKKA $FOLDER/bin/blokka
touch $FOLDER/files/notes.txt $FOLDER/files/novel.md $FOLDER/files/other.txt

zpty shell zsh -f -i
zpty -w shell "PROMPT='> '; fpath=($COMPLETIONS \$fpath); path=($FOLDER/bin \$path)"
zpty -w shell "autoload -Uz compinit; compinit -u -D; cd $FOLDER/files"
zpty -w shell 'compadd() {
  (( ${argv[(I)-[OAD]]} )) && { builtin compadd "$@"; return; }
  local -a hits
  builtin compadd -O hits "$@"
  (( $#hits )) && print -rl -- MATCH:${^hits}
  builtin compadd "$@"
}'
# zsh drops a completion while more input waits, so each Tab is answered before the next key:
# Tab runs the completion and then prints a mark that the test waits for.
zpty -w shell 'tab-done() { zle expand-or-complete; print -rn -- "TAB""DONE" }'
zpty -w shell 'zle -N tab-done; bindkey "^I" tab-done'
zpty -w shell "print RE''ADY"
zpty -r -m shell out '*READY*' || exit 1

failures=0
count=0
# check NAME EXPECTED LINE: types LINE and Tab; EXPECTED: the sorted matches, blank-separated.
check() {
  local name=$1 expected=$2 line=$3 out rest got
  local -a lines
  zpty -w -n shell "$line"$'\t'
  zpty -r -m shell out '*TABDONE*'
  lines=("${(@f)${out//$'\r'/}}")
  zpty -w -n shell $'\C-e\C-u'
  zpty -w shell "print DO''NE"
  zpty -r -m shell rest '*DONE*'
  got=${(j: :)${(@ou)${${(M)lines:#*MATCH:*}##*MATCH:}}}
  (( count++ ))
  if [[ $got != $expected ]]; then
    print -r -- "FAIL $name: expected [$expected], got [$got]"
    (( failures++ ))
  fi
}

check long_options_by_prefix '--verbose --version' 'blokka --ve'
check every_option_after_a_dash \
  '--force --help --jobs --join-hyphens --keep-long --output --quiet --short --unix --verbose --version -f -j -o -q -u -v' \
  'blokka -'
check input_file_names 'notes.txt novel.md' 'blokka no'
check input_folder 'drafts' 'blokka -q dr'
check file_after_short_output_option 'notes.txt novel.md' 'blokka -o no'
check file_after_long_output_option 'notes.txt novel.md' 'blokka --output no'
check file_after_output_equals 'notes.txt novel.md' 'blokka --output=no'
check nothing_for_the_short_number '' 'blokka --short='
check nothing_for_the_short_number_as_next_word '' 'blokka --short '

print "$((count - failures)) of $count cases passed"
(( failures == 0 ))
