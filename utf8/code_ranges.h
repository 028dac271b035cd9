// Tables of code-point ranges, as the generated tables of letters and of terminal columns hold
// them, and the one search in them. Keeps nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace utf8 {

// The code points first to last, both included.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// Whether c lies in one of ranges, which are sorted and do not overlap: a binary search, since
// the tables hold hundreds of ranges and every character of a text may be looked up.
template <size_t N>
bool InRanges(const CodeRange (&ranges)[N], char32_t c) {
  const CodeRange* after =
      std::upper_bound(std::begin(ranges), std::end(ranges), c,
                       [](char32_t value, const CodeRange& range) { return value < range.first; });
  return after != std::begin(ranges) && c <= (after - 1)->last;
}

}  // namespace utf8
