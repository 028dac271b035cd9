// The scans byte by byte, written to read like their rules in byte_scan.h. Keeps the flavour
// that any processor runs, and that the tests compare the vector flavours with.
#include "byte_scan.h"
#include "byte_scan_flavours.h"
#include "utf8.h"

namespace {

bool IsLineByte(char c) {
  return c == '\n' || c == '\r' || c == '\0';
}

}  // namespace

namespace scan_plain {

size_t FindLineByte(const char* src, size_t n) {
  size_t i = 0;
  while (i < n && !IsLineByte(src[i])) ++i;
  return i;
}

size_t CopyUntilLineByte(char* dst, const char* src, size_t n) {
  size_t i = 0;
  for (; i < n && !IsLineByte(src[i]); ++i) dst[i] = src[i];
  return i;
}

size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii) {
  *ascii = true;
  for (size_t i = 0; i < n; ++i) {
    if (i % 64 == 0) bits[i / 64] = 0;
    if (src[i] == '\0' || (src[i] == '\r' && src[i + 1] != '\n')) return i;
    if (src[i] == '\n') bits[i / 64] |= uint64_t{1} << (i % 64);
    if (static_cast<unsigned char>(src[i]) >= 0x80) *ascii = false;
  }
  return n;
}

size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
  size_t count = 0;
  bool afterSpace = false;  // the last byte was white, and its run's one space is written
  for (size_t i = 0; i < n; ++i) {
    if (!IsWordSpace(static_cast<unsigned char>(src[i]))) {
      out[count++] = src[i];
      afterSpace = false;
    } else if (!afterSpace) {
      out[count++] = ' ';
      afterSpace = true;
    }
  }
  return count;
}

size_t AfterLastSpace(const char* out, size_t n) {
  while (n > 0 && out[n - 1] != ' ') --n;
  return n;
}

size_t CountCharacters(const char* src, size_t n) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(src);
  size_t characters = 0;
  for (size_t i = 0; i < n; ++characters) i += utf8::CharacterLength(bytes + i, n - i);
  return characters;
}

}  // namespace scan_plain
