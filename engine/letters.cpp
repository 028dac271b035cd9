// Letter classes by binary search in the generated range tables, and the two decodings of a
// single UTF-8 sequence. Keeps nothing.
#include "letters.h"

#include <algorithm>
#include <iterator>

#include "utf8_sequence.h"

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

}  // namespace

bool IsLetter(char32_t c) { return InRanges(LETTERS, c); }

bool IsLowerCaseLetter(char32_t c) { return InRanges(LOWER_CASE_LETTERS, c); }

char32_t FirstCharacter(const char* text, size_t length) {
  if (length == 0) return NOT_A_CHARACTER;
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  if (b[0] < 0x80) return b[0];
  const size_t size = WellFormedLength(b, length);
  if (size == 1) return NOT_A_CHARACTER;
  static constexpr unsigned char LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t c = b[0] & LEAD_BITS[size];
  for (size_t i = 1; i < size; ++i) c = c << 6 | (b[i] & 0x3F);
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
  // The sequence must take exactly the bytes up to the end.
  const size_t size = length - start;
  if (WellFormedLength(b + start, size) != size) return NOT_A_CHARACTER;
  return FirstCharacter(text + start, size);
}
