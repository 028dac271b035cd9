#include "byte_scan.h"

#if defined(BLOKKA_SSE2) && defined(__x86_64__) && !defined(BLOKKA_NARROW_SCAN)
#include <immintrin.h>
// The line-end search and the word copy also come in 32-byte steps (AVX2, with POPCNT), used
// when the processor has them; the rest of the program keeps to what every x86-64 processor has.
#define BLOKKA_AVX2 1
#endif

namespace {

#ifdef BLOKKA_AVX2
const bool HasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}();
#endif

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

#ifdef BLOKKA_SSE2
namespace {

// The newline bits of one 64-byte step of IndexLineEnds at src, given one bit for each newline,
// CR and NUL among the step's bytes that are the caller's, with the bits from the first byte
// that needs care on cleared; *stop gets that byte's offset in the step, or 64.
inline uint64_t StepLineEnds(const char* src, uint64_t lineEnds, uint64_t crs, uint64_t nuls,
                             unsigned* stop) {
  *stop = 64;
  if ((crs | nuls) != 0) {
    // A CR right before a newline needs no care; that newline may open the next step.
    uint64_t beforeNewline = (lineEnds >> 1) | (uint64_t{src[64] == '\n'} << 63);
    uint64_t care = nuls | (crs & ~beforeNewline);
    if (care != 0) {
      lineEnds &= (care & (~care + 1)) - 1;
      *stop = static_cast<unsigned>(__builtin_ctzll(care));
    }
  }
  return lineEnds;
}

inline uint64_t ValidBits(size_t left) {
  return left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
}

#ifdef BLOKKA_AVX2
// One bit per byte of src[0, 64) that equals c, from two 32-byte blocks.
__attribute__((target("avx2"))) inline uint64_t Equal64Wide(const char* src, __m256i c) {
  __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 32));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c))))
             << 32;
}

__attribute__((target("avx2"))) size_t IndexLineEndsWide(const char* src, size_t n,
                                                          uint64_t* bits) {
  const __m256i newline = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
  const __m256i zero = _mm256_setzero_si256();
  for (size_t i = 0; i < n; i += 64) {
    const char* step = src + i;
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + 32));
    // Each byte's follower, to tell a CR right before a newline (no care needed: CR LF text
    // has one in every line) from a lone one, without a branch on whether the step holds a CR.
    __m256i lowNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + 1));
    __m256i highNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + 33));
    __m256i care = _mm256_or_si256(
        _mm256_cmpeq_epi8(_mm256_min_epu8(low, high), zero),
        _mm256_or_si256(
            _mm256_andnot_si256(_mm256_cmpeq_epi8(lowNext, newline), _mm256_cmpeq_epi8(low, cr)),
            _mm256_andnot_si256(_mm256_cmpeq_epi8(highNext, newline),
                                _mm256_cmpeq_epi8(high, cr))));
    uint64_t valid = ValidBits(n - i);
    uint64_t lineEnds =
        (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, newline))) |
         static_cast<uint64_t>(
             static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, newline))))
             << 32) &
        valid;
    if (_mm256_testz_si256(care, care)) {
      bits[i / 64] = lineEnds;
      continue;
    }
    // Something may need care here (or only past n): find out exactly.
    unsigned stop;
    bits[i / 64] = StepLineEnds(step, lineEnds, Equal64Wide(step, cr) & valid,
                                Equal64Wide(step, zero) & valid, &stop);
    if (stop < 64) return i + stop;
  }
  return n;
}
#endif

}  // namespace
#endif

size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits) {
#ifdef BLOKKA_AVX2
  if (HasAvx2) return IndexLineEndsWide(src, n, bits);
#endif
#ifdef BLOKKA_SSE2
  const __m128i newline = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
  for (size_t i = 0; i < n; i += 64) {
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
    uint64_t valid = ValidBits(n - i);
    uint64_t nuls = _mm_movemask_epi8(anyNul) != 0 ? Equal64(src + i, nul) & valid : 0;
    unsigned stop;
    bits[i / 64] = StepLineEnds(src + i, lineEnds & valid, crs & valid, nuls, &stop);
    if (stop < 64) return i + stop;
  }
  return n;
#else
  for (size_t i = 0; i < n; ++i) {
    if (i % 64 == 0) bits[i / 64] = 0;
    if (src[i] == '\n') {
      bits[i / 64] |= uint64_t{1} << (i % 64);
    } else if (src[i] == '\0' || (src[i] == '\r' && !(i + 1 < n && src[i + 1] == '\n'))) {
      return i;
    }
  }
  return n;
#endif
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

// The bytes of one block of src as they go out: every white byte made a space (all of them are
// below it), and one bit in drop for each white byte that follows white space and so goes.
// carry holds 1 when the byte before the block was white, and is set for the next block.
inline __m128i SpacedBlock(const char* src, unsigned& drop, unsigned& carry) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  // Tab, LF, VT, FF and CR are the bytes 9..13: v - 9 is then at most 4, unsigned.
  __m128i fromTab = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
  __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                               _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab));
  unsigned whiteBits = static_cast<unsigned>(_mm_movemask_epi8(white));
  drop = whiteBits & ((whiteBits << 1) | carry);
  carry = whiteBits >> 15;
  return _mm_max_epu8(v, _mm_and_si128(white, _mm_set1_epi8(' ')));
}

// Writes the first count bytes of spaced, those of valid, without the dropped ones.
inline char* PutSpaced(char* out, __m128i spaced, unsigned drop, unsigned valid, unsigned count) {
  if ((drop & valid) != 0) return CopyKept(out, spaced, valid & ~drop);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), spaced);
  return out + count;
}

}  // namespace
#endif

#ifdef BLOKKA_AVX2
namespace {

// SpacedBlock, CopyKept and PutSpaced for 32-byte blocks.
__attribute__((target("avx2"))) inline __m256i SpacedBlockWide(const char* src, uint32_t& drop,
                                                               uint32_t& carry) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  __m256i fromTab = _mm256_sub_epi8(v, _mm256_set1_epi8('\t'));
  __m256i white =
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                      _mm256_cmpeq_epi8(_mm256_min_epu8(fromTab, _mm256_set1_epi8(4)), fromTab));
  uint32_t whiteBits = static_cast<uint32_t>(_mm256_movemask_epi8(white));
  drop = whiteBits & ((whiteBits << 1) | carry);
  carry = whiteBits >> 31;
  return _mm256_max_epu8(v, _mm256_and_si256(white, _mm256_set1_epi8(' ')));
}

// For each set of kept bytes of an 8-byte group (bit j: byte j stays), the shuffle that
// packs them to the front, in order; the rest of the group is zeroed.
struct PackShuffles {
  uint64_t entry[256];
  constexpr PackShuffles() : entry() {
    for (unsigned keep = 0; keep < 256; ++keep) {
      uint64_t shuffle = 0;
      unsigned to = 0;
      for (unsigned from = 0; from < 8; ++from) {
        if (keep & (1u << from)) shuffle |= uint64_t{from} << (8 * to++);
      }
      for (; to < 8; ++to) shuffle |= uint64_t{0x80} << (8 * to);
      entry[keep] = shuffle;
    }
  }
};
constexpr PackShuffles PACK_SHUFFLES;

// Packs the kept bytes of each 8-byte group with one shuffle, and writes the groups one after
// the other: no branch per run of kept bytes, which CR LF line ends (two white bytes, one
// dropped) would otherwise cost in nearly every block.
__attribute__((target("avx2,popcnt"))) inline char* CopyKeptWide(char* out, __m256i spaced,
                                                                 uint32_t keep) {
  const uint64_t* table = PACK_SHUFFLES.entry;
  // vpshufb works within each 16-byte lane: the second group of a lane takes from bytes 8..15.
  const __m256i shuffle = _mm256_add_epi8(
      _mm256_set_epi64x(static_cast<int64_t>(table[keep >> 24]),
                        static_cast<int64_t>(table[(keep >> 16) & 0xFF]),
                        static_cast<int64_t>(table[(keep >> 8) & 0xFF]),
                        static_cast<int64_t>(table[keep & 0xFF])),
      _mm256_set_epi64x(0x0808080808080808, 0, 0x0808080808080808, 0));
  const __m256i packed = _mm256_shuffle_epi8(spaced, shuffle);
  const __m128i low = _mm256_castsi256_si128(packed);
  const __m128i high = _mm256_extracti128_si256(packed, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), low);
  out += __builtin_popcount(keep & 0xFF);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(low, low));
  out += __builtin_popcount((keep >> 8) & 0xFF);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), high);
  out += __builtin_popcount((keep >> 16) & 0xFF);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(high, high));
  return out + __builtin_popcount(keep >> 24);
}

__attribute__((target("avx2,popcnt"))) inline char* PutSpacedWide(char* out, __m256i spaced,
                                                           uint32_t drop, uint32_t valid,
                                                           unsigned count) {
  const uint32_t dropped = drop & valid;
  if ((dropped & (dropped - 1)) != 0) return CopyKeptWide(out, spaced, valid & ~drop);
  // No byte or one byte goes, as at every CR LF and every double space: the bytes after it
  // move down by one, blended in from the block shifted by a byte. Both cases take the same
  // steps, since which of them a block is follows the text and cannot be predicted (with no
  // byte dropped, the blend starts past the block and takes nothing).
  const __m256i shifted =
      _mm256_alignr_epi8(_mm256_permute2x128_si256(spaced, spaced, 0x81), spaced, 1);
  const __m256i offsets = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                           29, 30, 31);
  const int first = __builtin_ctzll(uint64_t{dropped} | uint64_t{1} << 32);
  const __m256i from = _mm256_set1_epi8(static_cast<char>(first - 1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_blendv_epi8(spaced, shifted, _mm256_cmpgt_epi8(offsets, from)));
  return out + count - (dropped != 0);
}

__attribute__((target("avx2,popcnt"))) size_t CopyWordsSingleSpacedWide(char* out, const char* src,
                                                                  size_t n) {
  char* const start = out;
  uint32_t carry = 0;
  uint32_t drop;
  size_t i = 0;
  for (; i + 32 < n; i += 32) {
    __m256i spaced = SpacedBlockWide(src + i, drop, carry);
    out = PutSpacedWide(out, spaced, drop, ~uint32_t{0}, 32);
  }
  if (i < n) {
    __m256i spaced = SpacedBlockWide(src + i, drop, carry);
    unsigned count = static_cast<unsigned>(n - i);
    out = PutSpacedWide(out, spaced, drop, ~uint32_t{0} >> (32 - count), count);
  }
  return static_cast<size_t>(out - start);
}

}  // namespace
#endif

size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
#ifdef BLOKKA_AVX2
  if (HasAvx2) return CopyWordsSingleSpacedWide(out, src, n);
#endif
  char* const start = out;
#ifdef BLOKKA_SSE2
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
#else
  bool prevSpace = false;
  for (size_t i = 0; i < n; ++i) CopyWordByte(src[i], out, prevSpace);
#endif
  return static_cast<size_t>(out - start);
}
