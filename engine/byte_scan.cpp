#include "byte_scan.h"


namespace {

inline bool IsLineByte(char c) { return c == '\n' || c == '\r' || c == '\0'; }

#ifndef BLOKKA_SSE2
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

size_t CopyUntilLineByte(char* dst, const char* src, size_t n, LineShape& shape) {
  // Kept in registers through the loop and stored once.
  bool singleSpaced = shape.singleSpaced, endsInSpace = shape.endsInSpace;
  size_t i = 0;
#ifdef BLOKKA_SSE2
  const __m128i space = _mm_set1_epi8(' ');
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    unsigned spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)));
    unsigned upToSpace = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, space), v)));
    unsigned controls = upToSpace & ~spaces;
    unsigned count = 16;
    if (controls != 0) {
      // A block with a control byte: the line may end in it, and what stands before the end
      // decides the shape.
      unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                       _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
      if (stops != 0) {
        count = static_cast<unsigned>(__builtin_ctz(stops));
        unsigned before = (1u << count) - 1;
        spaces &= before;
        controls &= before;
      }
      if (controls != 0) singleSpaced = false;
    }
    if (count > 0) {
      if (spaces & ((spaces << 1) | (endsInSpace ? 1u : 0u))) singleSpaced = false;
      endsInSpace = ((spaces >> (count - 1)) & 1) != 0;
    }
    if (count < 16) {
      shape = LineShape{singleSpaced, endsInSpace};
      return i + count;
    }
  }
#endif
  for (; i < n; ++i) {
    char c = src[i];
    if (IsLineByte(c)) break;
    dst[i] = c;
    bool isSpace = c == ' ';
    if (static_cast<unsigned char>(c) < ' ' || (isSpace && endsInSpace)) singleSpaced = false;
    endsInSpace = isSpace;
  }
  shape = LineShape{singleSpaced, endsInSpace};
  return i;
}

size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
  char* const start = out;
  bool prevSpace = false;
#ifdef BLOKKA_SSE2
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
  for (size_t i = 0; i < n; i += 16) {
    unsigned count = n - i < 16 ? static_cast<unsigned>(n - i) : 16;
    unsigned valid = (1u << count) - 1;
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Tab, LF, VT, FF and CR are the bytes 9..13: v - 9 is then at most 4, unsigned.
    __m128i fromTab = _mm_sub_epi8(v, tab);
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, space),
                                 _mm_cmpeq_epi8(_mm_min_epu8(fromTab, four), fromTab));
    unsigned whiteBits = static_cast<unsigned>(_mm_movemask_epi8(white)) & valid;
    // Every white byte becomes a space; one that follows white space is dropped.
    __m128i spaced = _mm_or_si128(_mm_andnot_si128(white, v), _mm_and_si128(white, space));
    unsigned drop = whiteBits & ((whiteBits << 1) | (prevSpace ? 1u : 0u));
    if (drop == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), spaced);
      out += count;
    } else {
      // The runs of kept bytes go out one by one, each as a whole block from a copy.
      alignas(16) char block[32];
      _mm_store_si128(reinterpret_cast<__m128i*>(block), spaced);
      _mm_store_si128(reinterpret_cast<__m128i*>(block + 16), _mm_setzero_si128());
      for (unsigned keep = valid & ~drop; keep != 0;) {
        unsigned first = static_cast<unsigned>(__builtin_ctz(keep));
        unsigned run = static_cast<unsigned>(__builtin_ctz(~(keep >> first)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + first)));
        out += run;
        keep &= ~(((1u << run) - 1) << first);
      }
    }
    prevSpace = ((whiteBits >> (count - 1)) & 1) != 0;
  }
#else
  for (size_t i = 0; i < n; ++i) CopyWordByte(src[i], out, prevSpace);
#endif
  return static_cast<size_t>(out - start);
}
