// Letter classes by binary search in the generated range tables, and the characters at a text's
// two ends. Keeps nothing.
#include "letters.h"

#include "code_ranges.h"
#include "utf8.h"

namespace {

using utf8::CodeRange;
using utf8::InRanges;

#include "letter_table.inc"

}  // namespace

bool IsLetter(char32_t c) {
  return InRanges(LETTERS, c);
}

bool IsLowerCaseLetter(char32_t c) {
  return InRanges(LOWER_CASE_LETTERS, c);
}

char32_t FirstCharacter(const char* text, size_t length) {
  if (length == 0) return NOT_A_CHARACTER;
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  const size_t size = utf8::SequenceLength(b, length);
  return size == 0 ? NOT_A_CHARACTER : utf8::Decode(b, size);
}

char32_t LastCharacter(const char* text, size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  size_t start = length;
  // A sequence is at most 4 bytes: its lead and up to 3 continuation bytes.
  while (start > 0 && length - start < 4) {
    --start;
    if (!utf8::IsContinuation(b[start])) break;
  }
  // The sequence must take exactly the bytes up to the end.
  const size_t size = length - start;
  if (size == 0 || utf8::SequenceLength(b + start, size) != size) return NOT_A_CHARACTER;
  return utf8::Decode(b + start, size);
}
