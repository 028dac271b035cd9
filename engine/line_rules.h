// What the pass asks of a line: whether it is short, too long, empty once trimmed, and whether
// it carries a joined paragraph on. Every rule about a line's meaning is written here.
#pragma once

#include "line_input.h"

// Lengths are in characters (a UTF-8 sequence or a byte, utf8.h). The limits a user reads
// count the characters before a line's newline:
constexpr int SHORT_LINE_LIMIT = 49;       // a line of at most this many is short, by default
constexpr int SHORT_LINE_LIMIT_MAX = 900;  // the longest short-line limit a run may set, so that
                                           // short lines stay below the too-long ones
constexpr int LONG_LINE_LIMIT = 923;       // a current line of more is too long for the rules

// The pass measures lines with their newline: these are the same limits counted so.
constexpr int LONG_LINE_MAX = LONG_LINE_LIMIT + 1;  // the longest current line a pass accepts
inline int ShortLineMax(int shortLineLimit) {
  return shortLineLimit + 1;
}

// The length every rule measures a line by.
inline int LineLength(const TextLine& line) {
  return line.length - line.surplus;
}

// shortMax: the longest short line of the run, newline included.
inline bool IsShort(int length, int shortMax) {
  return length <= shortMax;
}

// Whether a line, as read, ends with its newline: a piece of a longer line does not, nor does a
// line cut at a NUL or the input's last line without one.
inline bool EndsWithNewline(const TextLine& line) {
  return line.length > 0 && line.text[line.length - 1] == '\n';
}

// Whether the input line that line was read from goes on in the next read: line is a piece of
// it, LINE_BUFFER_SIZE - 1 characters read before its newline.
inline bool GoesOnInNextRead(const TextLine& line) {
  return !EndsWithNewline(line) && line.goesOn;
}

// Whether a NUL ended line's text before its newline: the rest of what was read is hidden.
inline bool CutAtNul(const TextLine& line) {
  return !EndsWithNewline(line) && line.cutAtNul;
}

// TrimLineEnd for a line that may end in spaces, be empty or lack its newline.
int TrimSpacesBeforeNewline(TextLine& line);

// Removes the spaces (0x20 only) before a line's final newline. Returns 1 for a complete line
// that is not empty; 0 for an empty string, a lone newline, a line of spaces only (which it
// leaves as a lone newline) and a line without newline (left unchanged). A line for which it
// returns 0 ends a joined paragraph.
inline int TrimLineEnd(TextLine& line) {
  const char* text = line.text;
  const int length = line.length;
  // Most lines end in a word: nothing to trim.
  if (length >= 2 && text[length - 1] == '\n' && text[length - 2] != ' ' && text[0] != '\n') {
    return 1;
  }
  return TrimSpacesBeforeNewline(line);
}

// Whether a joined paragraph goes on with the next line, which must have been trimmed.
inline bool ContinuesParagraph(const TextLine& next) {
  return next.text[0] != ' ';
}

// ContinuesParagraph and TrimLineEnd's verdict at once, for a complete line of one piece as it
// lies in the input: the length bytes before its newline, a CR before the newline included.
// Such a line is not empty once trimmed when it holds a character other than a CR; one that
// starts with a space is trimmed to that space at least, and ends the paragraph either way.
inline bool JoinsParagraph(const char* text, size_t length) {
  return length > 0 && text[0] != ' ' && text[0] != '\r';
}

// The longest word, in bytes, that rejoining a hyphenated word may make: the longest a line's
// word may be. Longer is a run of letters no text has, and the word must fit where words go.
constexpr size_t JOINED_WORD_MAX = LINE_BYTES_MAX;

// Whether the last word of a joined paragraph's line, word[0, wordLength), and the line that
// continues it, text[0, length) as trimmed, are one word hyphenated at the line end: the word
// ends the line with a letter and "-", the next line starts with a lower-case letter, and
// together, without the hyphen, they are at most JOINED_WORD_MAX bytes.
bool RejoinsHyphenatedWord(const char* word, size_t wordLength, const char* text, size_t length);

// A cheap test on a line, as read or as it lies in the input: false only when the line cannot
// end with a hyphen once trimmed, so that the line after it cannot be joined to it by
// RejoinsHyphenatedWord.
inline bool MayEndWithHyphen(const char* text, size_t length) {
  while (length > 0 &&
         (text[length - 1] == ' ' || text[length - 1] == '\r' || text[length - 1] == '\n')) {
    --length;
  }
  return length > 0 && text[length - 1] == '-';
}

// MayEndWithHyphen for a line as the pass holds it, trimmed: before its newline stands its last
// word, while a line without one (a piece, or cut at a NUL) may end in spaces.
inline bool MayEndWithHyphen(const TextLine& line) {
  if (EndsWithNewline(line)) return line.length >= 2 && line.text[line.length - 2] == '-';
  return MayEndWithHyphen(line.text, static_cast<size_t>(line.length));
}

// MayEndWithHyphen for a line as it lies in the input that JoinsParagraph accepted, so that it
// does not start with a CR: the last byte before a CR and the newline decides, unless it is a
// space. Lines of text end in all sorts of bytes, so a test on the kind of byte would go one
// way or the other by chance; a hyphen or a space at the end is rare, and only those go on.
inline bool InputLineMayEndWithHyphen(const char* text, size_t length) {
  char last = text[length - 1];
  if (last == '\r') last = text[length - 2];
  if ((last == '-') | (last == ' ')) return MayEndWithHyphen(text, length);
  return false;
}
