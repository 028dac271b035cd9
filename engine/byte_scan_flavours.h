// Each flavour's scans, declared for byte_scan.cpp, which lists them, and for the files that
// define them. Keeps no inline code: byte_scan_avx2.cpp must share none (see there).
#pragma once

#include <cstddef>
#include <cstdint>

// Byte by byte, as the rules read: for processors without a vector flavour here, and the
// reference that the tests hold the other flavours to.
namespace scan_plain {
size_t FindLineByte(const char* src, size_t n);
size_t CopyUntilLineByte(char* dst, const char* src, size_t n);
size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii);
size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n);
size_t AfterLastSpace(const char* out, size_t n);
size_t CountCharacters(const char* src, size_t n);
}  // namespace scan_plain

// 16 bytes a step: what every x86-64 processor has.
namespace scan_sse2 {
size_t FindLineByte(const char* src, size_t n);
size_t CopyUntilLineByte(char* dst, const char* src, size_t n);
size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii);
size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n);
size_t AfterLastSpace(const char* out, size_t n);
size_t CountCharacters(const char* src, size_t n);
}  // namespace scan_sse2

// 32 bytes a step, with POPCNT, for the scans that run over many bytes per call; the others
// stop at the first line byte or look at a line's last bytes only.
namespace scan_avx2 {
size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii);
size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n);
size_t CountCharacters(const char* src, size_t n);
}  // namespace scan_avx2
