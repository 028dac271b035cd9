// The program's one rule of what a UTF-8 sequence is, with its decoding and encoding: the
// engine's counts, reader and letters and the platform layer's texts all go by it. Keeps nothing.
#pragma once

#include <cstddef>

namespace utf8 {

// A well-formed sequence is RFC 3629's: no overlong form, no surrogate, at most U+10FFFF. What
// a byte that may begin one asks of the rest: the sequence's length and the range its second
// byte must lie in (every later byte lies in 0x80..0xBF). length is 1 for a byte that begins
// no sequence of more than one byte: ASCII, a continuation byte, C0, C1, F5 to FF.
struct SequenceStart {
  unsigned length;
  unsigned char low, high;
};

constexpr SequenceStart StartOf(unsigned char lead) {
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

constexpr bool IsContinuation(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

// The bytes of the character that bytes[0] begins, of the left (at least 1) there are: its
// well-formed sequence, or else the byte alone, as the engine counts characters.
inline size_t CharacterLength(const unsigned char* bytes, size_t left) {
  const SequenceStart start = StartOf(bytes[0]);
  if (start.length == 1 || start.length > left) return 1;
  if (bytes[1] < start.low || bytes[1] > start.high) return 1;
  for (size_t k = 2; k < start.length; ++k) {
    if (!IsContinuation(bytes[k])) return 1;
  }
  return start.length;
}

// The bytes of the well-formed sequence that bytes[0, left) begins with, or 0 when it begins
// with none: a stray byte, or nothing at all (left 0). An ASCII byte is a sequence of 1.
inline size_t SequenceLength(const unsigned char* bytes, size_t left) {
  if (left == 0) return 0;
  const size_t length = CharacterLength(bytes, left);
  return length == 1 && bytes[0] >= 0x80 ? 0 : length;
}

// The code point of a well-formed sequence of length (1 to 4) bytes.
constexpr char32_t Decode(const unsigned char* sequence, size_t length) {
  constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t codePoint = sequence[0] & LEAD_BITS[length];
  for (size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (sequence[i] & 0x3F);
  return codePoint;
}

// Writes the sequence of a code point below U+110000 that is no surrogate; returns its length
// (1 to 4).
inline size_t Encode(char32_t codePoint, unsigned char* out) {
  if (codePoint < 0x80) {
    out[0] = static_cast<unsigned char>(codePoint);
    return 1;
  }
  const size_t length = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
  constexpr unsigned char LEAD_MARK[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (size_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  out[0] = static_cast<unsigned char>(LEAD_MARK[length] | codePoint);
  return length;
}

// Follows text a byte at a time where it arrives in parts, so that a sequence may be begun in
// one part and finished in the next: tells which byte ends a character, and keeps the bytes of
// a sequence begun and not finished.
class PartialSequence {
 public:
  // Whether a sequence is begun and not finished: its bytes so far are Bytes()[0, Size()).
  bool Open() const { return size_ > 0; }
  const unsigned char* Bytes() const { return bytes_; }
  size_t Size() const { return size_; }

  // With a sequence open: whether c may come next in it. A byte that may not leaves the bytes
  // so far broken, each a character of its own; Drop them, then Take c on its own.
  bool Continues(unsigned char c) const { return c >= low_ && c <= high_; }

  // Takes the next byte, which continues the open sequence or else begins a character: returns
  // whether it ends one (a byte that begins no longer sequence ends its own).
  bool Take(unsigned char c) {
    if (size_ > 0) {
      bytes_[size_++] = c;
      low_ = 0x80;
      high_ = 0xBF;
      if (size_ < length_) return false;
      size_ = 0;
      return true;
    }
    const SequenceStart start = StartOf(c);
    if (start.length == 1) return true;
    bytes_[0] = c;
    size_ = 1;
    length_ = start.length;
    low_ = start.low;
    high_ = start.high;
    return false;
  }

  // Forgets the open sequence's bytes.
  void Drop() { size_ = 0; }

 private:
  unsigned char bytes_[4];
  size_t size_ = 0;
  size_t length_ = 0;                 // of the open sequence
  unsigned char low_ = 0, high_ = 0;  // the range of its next byte
};

}  // namespace utf8
