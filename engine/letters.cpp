// Letter classes by binary search in the generated range tables, and the two decodings of a
// single UTF-8 sequence. Keeps nothing.
#include "letters.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

#include "letter_table.inc"

template <size_t N>
bool InRanges(const CodeRange (&ranges)[N], char32_t c) {
  const CodeRange* after = std::upper_bound(
      std::begin(ranges), std::end(ranges), c,
      [](char32_t value, const CodeRange& range) { return value < range.first; });
  return after != std::begin(ranges) && c <= (after - 1)->last;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool IsLetter(char32_t c) { return InRanges(LETTERS, c); }

bool IsLowerCaseLetter(char32_t c) { return InRanges(LOWER_CASE_LETTERS, c); }

char32_t FirstCharacter(const char* text, size_t length) {
  if (length == 0) return NOT_A_CHARACTER;
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  if (b[0] < 0x80) return b[0];
  size_t size;
  char32_t c;
  char32_t least;
  if (b[0] >= 0xC2 && b[0] <= 0xDF) {
    size = 2, c = b[0] & 0x1F, least = 0x80;
  } else if (b[0] >= 0xE0 && b[0] <= 0xEF) {
    size = 3, c = b[0] & 0x0F, least = 0x800;
  } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
    size = 4, c = b[0] & 0x07, least = 0x10000;
  } else {
    return NOT_A_CHARACTER;
  }
  if (length < size) return NOT_A_CHARACTER;
  for (size_t i = 1; i < size; ++i) {
    if (!IsContinuation(b[i])) return NOT_A_CHARACTER;
    c = c << 6 | (b[i] & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return NOT_A_CHARACTER;
  return c;
}

char32_t LastCharacter(const char* text, size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  size_t start = length;
  // A sequence is at most 4 bytes: its lead and up to 3 continuation bytes.
  while (start > 0 && length - start < 4) {
    --start;
    if (!IsContinuation(b[start])) break;
  }
  if (start == length) return NOT_A_CHARACTER;
  const size_t size = length - start;
  const char32_t c = FirstCharacter(text + start, size);
  if (c == NOT_A_CHARACTER) return c;
  // The sequence must take exactly the bytes up to the end.
  const size_t expected = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  return expected == size ? c : NOT_A_CHARACTER;
}
