#!/bin/bash
# The bash completion of blokka, sourced in bash and asked as readline asks it: the words of the
# line so far, the last one being completed. Runs in a temporary folder of known files.
# Usage: completion_test.sh COMPLETION_FILE BLOKKA
set -uo pipefail

COMPLETION=$(realpath "$1")
BLOKKA=$(realpath "$2")

FOLDER=$(mktemp -d /tmp/blokka-completion-XXXXXX)
trap 'rm -rf "$FOLDER"' EXIT
mkdir "$FOLDER/bin" "$FOLDER/files" "$FOLDER/files/drafts"
ln -s "$BLOKKA" "$FOLDER/bin/blokka"
touch "$FOLDER/files/notes.txt" "$FOLDER/files/novel.md" "$FOLDER/files/other.txt" \
  "$FOLDER/files/-dash.txt"
PATH=$FOLDER/bin:$PATH
cd "$FOLDER/files" || exit 1
# shellcheck source=/dev/null
source "$COMPLETION" || exit 1
[[ $(complete -p blokka 2>/dev/null) == "complete -F _blokka blokka" ]] ||
  { echo "FAIL: sourcing $COMPLETION does not bind _blokka to blokka"; exit 1; }

failures=0
count=0
# case NAME EXPECTED WORD...: the words of the line, the last one being completed (readline
# gives "=" a word of its own); EXPECTED: the sorted answers, one blank between them.
case_() {
  local name=$1 expected=$2 got
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _blokka blokka "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd' ')
  count=$((count + 1))
  if [[ $got != "$expected" ]]; then
    echo "FAIL $name: expected [$expected], got [$got]"
    failures=$((failures + 1))
  fi
}

case_ long_options_by_prefix '--verbose --version' blokka --ver
case_ option_with_a_value_keeps_its_equals_sign '--short=' blokka --sh
case_ short_and_long_spellings_of_output '--output=' blokka --o
case_ every_option_after_a_dash \
  '--force --help --jobs= --join-hyphens --keep-long --output= --quiet --short= --unix --verbose --version -f -j -o -q -u -v' \
  blokka -
case_ input_file_names 'notes.txt novel.md' blokka no
case_ input_after_options 'drafts' blokka -q -f dr
case_ every_input_file '-dash.txt drafts notes.txt novel.md other.txt' blokka ''
case_ file_after_short_output_option 'notes.txt novel.md' blokka -o no
case_ file_after_long_output_option 'notes.txt novel.md' blokka --output no
case_ file_after_output_equals 'notes.txt novel.md' blokka --output = no
case_ any_file_right_after_output_equals '-dash.txt drafts notes.txt novel.md other.txt' \
  blokka --output =
case_ nothing_for_the_short_number '' blokka --short = ''
case_ nothing_right_after_short_equals '' blokka --short =
case_ nothing_for_the_short_number_as_next_word '' blokka --short ''
case_ nothing_for_the_job_count '' blokka -j ''
case_ nothing_for_the_job_count_after_equals '' blokka --jobs = ''
case_ names_like_options_after_double_dash '-dash.txt' blokka -- -d
# With "=" taken out of COMP_WORDBREAKS, readline gives the option and its value as one word.
case_ output_and_value_as_one_word '--output=notes.txt --output=novel.md' blokka --output=no
case_ short_and_value_as_one_word '' blokka --short=4

echo "$((count - failures)) of $count cases passed"
[[ $failures -eq 0 ]]
