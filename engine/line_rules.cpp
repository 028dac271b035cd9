// The trim of a line's end in its general form, for lines that end in spaces or are empty, and
// the hyphen rule. Keeps nothing.
#include "line_rules.h"

#include "byte_scan.h"
#include "letters.h"

int TrimSpacesBeforeNewline(TextLine& line) {
  char* text = line.text;
  int length = line.length;
  if (length == 0 || text[0] == '\n' || text[length - 1] != '\n') return 0;
  int end = length - 1;
  while (end > 0 && text[end - 1] == ' ') --end;
  text[end] = '\n';
  line.length = end + 1;
  // A line of spaces only is now a lone newline: it counts as empty, so that inside a joined
  // run it ends the paragraph like the empty line it looks like.
  return end > 0;
}

bool RejoinsHyphenatedWord(const char* word, size_t wordLength, const char* text, size_t length) {
  if (wordLength < 2 || word[wordLength - 1] != '-') return false;
  if (!IsLetter(LastCharacter(word, wordLength - 1))) return false;
  if (!IsLowerCaseLetter(FirstCharacter(text, length))) return false;
  size_t firstWord = 0;
  while (firstWord < length && !IsWordSpace(static_cast<unsigned char>(text[firstWord]))) {
    ++firstWord;
  }
  return wordLength - 1 + firstWord <= JOINED_WORD_MAX;
}
