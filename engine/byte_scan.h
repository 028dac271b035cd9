// The engine's hot loops over bytes: finding line ends, copying a line up to its next special
// byte, and copying words with single spaces; 16 bytes a step with SSE2, 32 with AVX2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(BLOKKA_SCALAR_SCAN)
#include <emmintrin.h>
#define BLOKKA_SSE2 1
#endif

// How far past their ends the buffers handed to the scans below must stay readable (sources)
// and writable (destinations), so that their last block needs no byte loop.
constexpr size_t SCAN_SLACK = 64;

// Copies n bytes in blocks of 16: both buffers need SCAN_SLACK bytes beyond n. For the short
// words and lines of the hot path this is much cheaper than a call of memcpy.
inline void CopyWithSlack(char* dst, const char* src, size_t n) {
#ifdef BLOKKA_SSE2
  for (size_t i = 0; i < n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
  }
#else
  memcpy(dst, src, n);
#endif
}

// Copies src[0, k) to dst, where k is the index of the first newline, CR or NUL in src[0, n),
// or n when there is none; returns k. May write dst[k, n) as well, never beyond dst + n.
size_t CopyUntilLineByte(char* dst, const char* src, size_t n);

// The index of the first newline, CR or NUL in src[0, n), or n when there is none. src must
// stay readable for SCAN_SLACK bytes past n.
size_t FindLineByte(const char* src, size_t n);

// Marks the line ends of src[0, n) that end lines needing no care: the scan stops at the first
// byte that needs care (a NUL, or a CR not right before a newline) and returns its offset, or n
// when there is none. For that clean stretch, bit b of bits[k] tells whether src[64 k + b] is a
// newline; bits at or past the returned offset are 0. Writes (n + 63) / 64 words at most; src
// must stay readable for SCAN_SLACK bytes past n.
size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits);

// White space as the word scan sees it: tab, LF, VT, FF, CR and space.
inline bool IsWordSpace(unsigned char c) {
  return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;
}

// Copies the words of src[0, n) to out with exactly one space for each run of white space, and
// returns the count written (at most n). src must begin with a word byte; both buffers need
// SCAN_SLACK bytes beyond n.
size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n);
