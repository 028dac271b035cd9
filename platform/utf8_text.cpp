// The well-formed UTF-8 sequences, as a table of the lead byte and the range of the second.
// Keeps nothing.
#include "utf8_text.h"

namespace {

bool IsContinuation(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

}  // namespace

std::size_t Utf8SequenceLength(const unsigned char* text, std::size_t size) {
  if (size == 0) return 0;
  unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  std::size_t length;
  // The second byte's range is what rules out overlong forms, surrogates and code points
  // past U+10FFFF; the bytes after it are plain continuation bytes.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (size < length || text[1] < low || text[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(text[i])) return 0;
  }
  return length;
}

char32_t DecodeUtf8(const unsigned char* sequence, std::size_t length) {
  static constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t codePoint = sequence[0] & LEAD_BITS[length];
  for (std::size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
  return codePoint;
}

std::size_t EncodeUtf8(char32_t codePoint, unsigned char* out) {
  if (codePoint < 0x80) {
    out[0] = static_cast<unsigned char>(codePoint);
    return 1;
  }
  std::size_t length = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
  static constexpr unsigned char LEAD_MARK[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (std::size_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  out[0] = static_cast<unsigned char>(LEAD_MARK[length] | codePoint);
  return length;
}
