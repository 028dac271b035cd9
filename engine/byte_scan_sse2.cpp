// The scans 16 bytes a step with SSE2, which every x86-64 processor has. Keeps the flavour that
// runs where AVX2 is missing, and the scans that the AVX2 flavour borrows unchanged.
#include <emmintrin.h>

#include <cstring>

#include "byte_scan.h"
#include "byte_scan_flavours.h"
#include "utf8.h"

namespace {

inline __m128i Load(const char* src) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
}

inline void Store(char* dst, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

inline unsigned Bits(__m128i mask) {
  return static_cast<unsigned>(_mm_movemask_epi8(mask));
}

inline bool IsLineByte(char c) {
  return c == '\n' || c == '\r' || c == '\0';
}

// One bit for each newline, CR or NUL of v. Most blocks hold no control byte at all: one
// compare tells.
inline unsigned LineStops(__m128i v) {
  if (Bits(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v)) == 0) return 0;
  return Bits(_mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
      _mm_cmpeq_epi8(v, _mm_setzero_si128())));
}

inline uint64_t ValidBits(size_t left) {
  return left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
}

// Writes the bytes of spaced whose bits are set in keep, in order, each run as a whole block.
inline char* CopyKept(char* out, __m128i spaced, unsigned keep) {
  alignas(16) char block[32];
  _mm_store_si128(reinterpret_cast<__m128i*>(block), spaced);
  _mm_store_si128(reinterpret_cast<__m128i*>(block + 16), _mm_setzero_si128());
  while (keep != 0) {
    unsigned first = static_cast<unsigned>(__builtin_ctz(keep));
    unsigned run = static_cast<unsigned>(__builtin_ctz(~(keep >> first)));
    Store(out, Load(block + first));
    out += run;
    keep &= ~(((1u << run) - 1) << first);
  }
  return out;
}

// The bytes of one block of src as they go out: every white byte made a space (all of them are
// below it), and one bit in drop for each white byte that follows white space and so goes.
// carry holds 1 when the byte before the block was white, and is set for the next block.
inline __m128i SpacedBlock(const char* src, unsigned& drop, unsigned& carry) {
  __m128i v = Load(src);
  // Tab, LF, VT, FF and CR are the bytes 9..13: v - 9 is then at most 4, unsigned.
  __m128i fromTab = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
  __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                               _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab));
  unsigned whiteBits = Bits(white);
  drop = whiteBits & ((whiteBits << 1) | carry);
  carry = whiteBits >> 15;
  return _mm_max_epu8(v, _mm_and_si128(white, _mm_set1_epi8(' ')));
}

// Writes the first count bytes of spaced, those of valid, without the dropped ones.
inline char* PutSpaced(char* out, __m128i spaced, unsigned drop, unsigned valid, unsigned count) {
  if ((drop & valid) != 0) return CopyKept(out, spaced, valid & ~drop);
  Store(out, spaced);
  return out + count;
}

}  // namespace

namespace scan_sse2 {

size_t FindLineByte(const char* src, size_t n) {
  for (size_t i = 0; i < n; i += 16) {
    unsigned stops = LineStops(Load(src + i));
    if (stops == 0) continue;
    size_t at = i + static_cast<size_t>(__builtin_ctz(stops));
    return at < n ? at : n;
  }
  return n;
}

size_t CopyUntilLineByte(char* dst, const char* src, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i v = Load(src + i);
    Store(dst + i, v);
    if (unsigned stops = LineStops(v)) return i + static_cast<size_t>(__builtin_ctz(stops));
  }
  for (; i < n && !IsLineByte(src[i]); ++i) dst[i] = src[i];
  return i;
}

size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii) {
  const __m128i newline = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  // The top bits of all bytes of the whole steps so far: a byte of 0x80 or above shows there.
  __m128i high = zero;
  for (size_t i = 0; i < n; i += 64) {
    const char* step = src + i;
    uint64_t lineEnds = 0;
    __m128i v[4];
    __m128i care[4];
    __m128i anyCare = zero;
    for (int k = 0; k < 4; ++k) {
      v[k] = Load(step + 16 * k);
      // Each byte's follower, to tell a CR right before a newline (no care needed: CR LF text
      // has one in every line) from a lone one, without a branch on whether the step holds a CR.
      __m128i next = Load(step + 16 * k + 1);
      lineEnds |= uint64_t{Bits(_mm_cmpeq_epi8(v[k], newline))} << (16 * k);
      care[k] =
          _mm_or_si128(_mm_cmpeq_epi8(v[k], zero),
                       _mm_andnot_si128(_mm_cmpeq_epi8(next, newline), _mm_cmpeq_epi8(v[k], cr)));
      anyCare = _mm_or_si128(anyCare, care[k]);
    }
    const uint64_t valid = ValidBits(n - i);
    lineEnds &= valid;
    uint64_t clean = valid;
    if (Bits(anyCare) != 0) {
      // Something needs care here, or only past n.
      uint64_t careBits = 0;
      for (int k = 0; k < 4; ++k) careBits |= uint64_t{Bits(care[k])} << (16 * k);
      careBits &= valid;
      if (careBits != 0) clean = (careBits & (~careBits + 1)) - 1;
    }
    if (clean != ~uint64_t{0}) {
      // The last step: only its bytes before the stop count toward ascii.
      uint64_t highBits = 0;
      for (int k = 0; k < 4; ++k) highBits |= uint64_t{Bits(v[k])} << (16 * k);
      *ascii = Bits(high) == 0 && (highBits & clean) == 0;
      bits[i / 64] = lineEnds & clean;
      return i + static_cast<size_t>(__builtin_ctzll(~clean));
    }
    high = _mm_or_si128(high, _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3])));
    bits[i / 64] = lineEnds;
  }
  *ascii = Bits(high) == 0;
  return n;
}

size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
  char* const start = out;
  unsigned carry = 0;
  unsigned drop;
  size_t i = 0;
  // Every block but the last is the caller's whole, so only the last needs a count.
  for (; i + 16 < n; i += 16) {
    __m128i spaced = SpacedBlock(src + i, drop, carry);
    out = PutSpaced(out, spaced, drop, 0xFFFFu, 16);
  }
  if (i < n) {
    __m128i spaced = SpacedBlock(src + i, drop, carry);
    unsigned count = static_cast<unsigned>(n - i);
    out = PutSpaced(out, spaced, drop, 0xFFFFu >> (16 - count), count);
  }
  return static_cast<size_t>(out - start);
}

// The last word is nearly always short, so the last block tells.
size_t AfterLastSpace(const char* out, size_t n) {
  // out stays readable past n, so a short run is read from its start.
  size_t from = n >= 16 ? n - 16 : 0;
  unsigned valid = n >= 16 ? 0xFFFFu : (1u << n) - 1;
  unsigned spaces = Bits(_mm_cmpeq_epi8(Load(out + from), _mm_set1_epi8(' '))) & valid;
  if (spaces != 0) return from + 32 - static_cast<size_t>(__builtin_clz(spaces));
  if (n <= 16) return 0;
  const void* space = memrchr(out, ' ', from);
  return space ? static_cast<size_t>(static_cast<const char*>(space) - out) + 1 : 0;
}

// ASCII 16 bytes a step; a block that holds a byte of 0x80 or above is read as the plain
// flavour reads it, up to the end of the last sequence that begins there.
size_t CountCharacters(const char* src, size_t n) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(src);
  size_t characters = 0;
  size_t i = 0;
  while (i < n) {
    const size_t block = n - i < 16 ? n - i : 16;
    if ((Bits(Load(src + i)) & static_cast<unsigned>(ValidBits(n - i))) == 0) {
      characters += block;
      i += block;
      continue;
    }
    for (const size_t end = i + block; i < end; ++characters) {
      i += utf8::CharacterLength(bytes + i, n - i);
    }
  }
  return characters;
}

}  // namespace scan_sse2
