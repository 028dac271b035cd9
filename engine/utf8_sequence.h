// The engine's one rule of what a UTF-8 sequence is: the line reader, the character counts and
// the hyphen rule's letters all go by it. Keeps nothing.
#pragma once

#include <cstddef>

// A character is one well-formed UTF-8 sequence (shortest form, no surrogate, at most
// U+10FFFF) or else one byte. What a byte that may begin a sequence asks of the rest: the
// sequence's length and the range its second byte must lie in (every later byte lies in
// 0x80..0xBF). length is 1 for a byte that begins no sequence of more than one byte.
struct SequenceStart {
  unsigned length;
  unsigned char low, high;
};

inline SequenceStart StartOf(unsigned char lead) {
  if (lead < 0xC2) return {1, 0, 0};  // ASCII, a continuation byte, or an overlong C0 or C1
  if (lead < 0xE0) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};  // below A0: overlong
  if (lead == 0xED) return {3, 0x80, 0x9F};  // above 9F: a surrogate
  if (lead < 0xF0) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};  // below 90: overlong
  if (lead < 0xF4) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // above 8F: beyond U+10FFFF
  return {1, 0, 0};
}

inline bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// The bytes of the character that bytes[0] begins, of the left bytes there are.
inline size_t WellFormedLength(const unsigned char* bytes, size_t left) {
  const SequenceStart start = StartOf(bytes[0]);
  if (start.length == 1 || start.length > left) return 1;
  if (bytes[1] < start.low || bytes[1] > start.high) return 1;
  for (size_t k = 2; k < start.length; ++k) {
    if (!IsContinuation(bytes[k])) return 1;
  }
  return start.length;
}
