#include "byte_scan.h"


namespace {

inline bool IsLineByte(char c) { return c == '\n' || c == '\r' || c == '\0'; }

#ifdef BLOKKA_SSE2
// One bit for each newline, CR or NUL of v. Most blocks hold no control byte at all: one
// compare tells.
inline unsigned LineStops(__m128i v) {
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v)) == 0) return 0;
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                   _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
}
#else
// Copies one byte of a word run; prevSpace tells whether the last byte seen was white space,
// whose single space has then already been written.
inline void CopyWordByte(char c, char*& out, bool& prevSpace) {
  if (IsWordSpace(static_cast<unsigned char>(c))) {
    if (!prevSpace) *out++ = ' ';
    prevSpace = true;
  } else {
    *out++ = c;
    prevSpace = false;
  }
}
#endif

}  // namespace

size_t CopyUntilLineByte(char* dst, const char* src, size_t n) {
  size_t i = 0;
#ifdef BLOKKA_SSE2
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    if (unsigned stops = LineStops(v)) return i + static_cast<size_t>(__builtin_ctz(stops));
  }
#endif
  while (i < n && !IsLineByte(src[i])) {
    dst[i] = src[i];
    ++i;
  }
  return i;
}

#ifdef BLOKKA_SSE2
namespace {

// One bit per byte of src[0, 64) that equals c.
inline uint64_t Equal64(const char* src, __m128i c) {
  uint64_t bits = 0;
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * k));
    bits |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c))))
            << (16 * k);
  }
  return bits;
}

}  // namespace
#endif

size_t IndexLineEnds(const char* src, size_t n, uint32_t base, uint32_t* ends, size_t* clean) {
  size_t count = 0;
#ifdef BLOKKA_SSE2
  const __m128i newline = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
  for (size_t i = 0; i < n; i += 64) {
    uint64_t valid = n - i >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - i)) - 1;
    uint64_t lineEnds = 0, crs = 0;
    __m128i anyNul = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16 * k));
      lineEnds |= static_cast<uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline))))
                  << (16 * k);
      crs |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))))
             << (16 * k);
      anyNul = _mm_or_si128(anyNul, _mm_cmpeq_epi8(v, nul));
    }
    lineEnds &= valid;
    crs &= valid;
    uint64_t nuls = _mm_movemask_epi8(anyNul) != 0 ? Equal64(src + i, nul) & valid : 0;
    if ((crs | nuls) != 0) {
      // A CR right before a newline needs no care; that newline may open the next block.
      uint64_t beforeNewline = (lineEnds >> 1) | (uint64_t{src[i + 64] == '\n'} << 63);
      uint64_t care = nuls | (crs & ~beforeNewline);
      if (care != 0) {
        lineEnds &= (care & (~care + 1)) - 1;
        n = i + static_cast<size_t>(__builtin_ctzll(care));
      }
    }
    // Four line ends are written whether there are that many or not, so that the usual one or
    // two cost no branch; the count moves on by the true number.
    uint32_t at = base + static_cast<uint32_t>(i);
    uint64_t rest = lineEnds;
    for (size_t k = 0; k < INDEX_SLACK; ++k) {
      ends[count] = at + static_cast<uint32_t>(__builtin_ctzll(rest | (uint64_t{1} << 63)));
      count += rest != 0;
      rest &= rest - 1;
    }
    for (; rest != 0; rest &= rest - 1) {
      ends[count++] = at + static_cast<uint32_t>(__builtin_ctzll(rest));
    }
  }
#else
  for (size_t i = 0; i < n; ++i) {
    if (src[i] == '\n') {
      ends[count++] = base + static_cast<uint32_t>(i);
    } else if (src[i] == '\0' || (src[i] == '\r' && !(i + 1 < n && src[i + 1] == '\n'))) {
      n = i;
    }
  }
#endif
  *clean = n;
  return count;
}

size_t FindLineByte(const char* src, size_t n) {
#ifdef BLOKKA_SSE2
  for (size_t i = 0; i < n; i += 16) {
    unsigned stops = LineStops(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    if (stops == 0) continue;
    size_t at = i + static_cast<size_t>(__builtin_ctz(stops));
    return at < n ? at : n;
  }
  return n;
#else
  size_t i = 0;
  while (i < n && !IsLineByte(src[i])) ++i;
  return i;
#endif
}

#ifdef BLOKKA_SSE2
namespace {

// Writes the bytes of spaced whose bits are set in keep, in order, each run as a whole block.
inline char* CopyKept(char* out, __m128i spaced, unsigned keep) {
  alignas(16) char block[32];
  _mm_store_si128(reinterpret_cast<__m128i*>(block), spaced);
  _mm_store_si128(reinterpret_cast<__m128i*>(block + 16), _mm_setzero_si128());
  while (keep != 0) {
    unsigned first = static_cast<unsigned>(__builtin_ctz(keep));
    unsigned run = static_cast<unsigned>(__builtin_ctz(~(keep >> first)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + first)));
    out += run;
    keep &= ~(((1u << run) - 1) << first);
  }
  return out;
}

}  // namespace
#endif

size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
  char* const start = out;
#ifdef BLOKKA_SSE2
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
  unsigned carry = 0;  // 1 when the byte before the block was white space
  for (size_t i = 0; i < n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Tab, LF, VT, FF and CR are the bytes 9..13: v - 9 is then at most 4, unsigned.
    __m128i fromTab = _mm_sub_epi8(v, tab);
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, space),
                                 _mm_cmpeq_epi8(_mm_min_epu8(fromTab, four), fromTab));
    unsigned whiteBits = static_cast<unsigned>(_mm_movemask_epi8(white));
    // Every white byte becomes a space (all of them are below it); one that follows white
    // space is dropped.
    __m128i spaced = _mm_max_epu8(v, _mm_and_si128(white, space));
    unsigned drop = whiteBits & ((whiteBits << 1) | carry);
    carry = (whiteBits >> 15) & 1;
    // In the last block only the first n - i bytes are the caller's.
    unsigned count = n - i < 16 ? static_cast<unsigned>(n - i) : 16;
    unsigned valid = 0xFFFFu >> (16 - count);
    if ((drop & valid) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), spaced);
      out += count;
    } else {
      out = CopyKept(out, spaced, valid & ~drop);
    }
  }
#else
  bool prevSpace = false;
  for (size_t i = 0; i < n; ++i) CopyWordByte(src[i], out, prevSpace);
#endif
  return static_cast<size_t>(out - start);
}
