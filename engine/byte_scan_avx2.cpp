// The line-end search and the word copy 32 bytes a step, built for AVX2 and POPCNT. Keeps the
// code that runs only once byte_scan.cpp has found that the processor has both.
#include <immintrin.h>

#include "byte_scan_flavours.h"

// Everything here is built with -mavx2 -mpopcnt, so this file calls no inline function that
// other files share: the linker keeps one body of such a function for the whole program, and
// it could be this file's, with AVX2 instructions, for processors without them.

namespace {

inline __m256i Load(const char* src) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
}

inline uint32_t Bits(__m256i mask) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(mask));
}

inline uint64_t ValidBits(size_t left) {
  return left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
}

// One byte set for each NUL of v and each CR of v that next (v's bytes one on) does not show
// right before a newline.
inline __m256i NeedsCare(__m256i v, __m256i next) {
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()),
                         _mm256_andnot_si256(_mm256_cmpeq_epi8(next, _mm256_set1_epi8('\n')),
                                             _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))));
}

// One step of IndexLineEnds: marks the newlines of step[0, 64) in *word, those of valid up to
// the first byte that needs care, and returns the bits of the bytes of valid that need care.
// When none does, high gathers the step's bytes.
[[gnu::always_inline]] inline uint64_t IndexStep(const char* step, uint64_t valid, uint64_t* word,
                                                 __m256i& high) {
  const __m256i newline = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
  const __m256i low = Load(step);
  const __m256i upper = Load(step + 32);
  // Each byte's follower, to tell a CR right before a newline (no care needed: CR LF text has
  // one in every line) from a lone one, without a branch on whether the step holds a CR.
  const __m256i lowNext = Load(step + 1);
  const __m256i upperNext = Load(step + 33);
  // One test for a NUL in either half: its minimum shows it.
  const __m256i care = _mm256_or_si256(
      _mm256_cmpeq_epi8(_mm256_min_epu8(low, upper), _mm256_setzero_si256()),
      _mm256_or_si256(
          _mm256_andnot_si256(_mm256_cmpeq_epi8(lowNext, newline), _mm256_cmpeq_epi8(low, cr)),
          _mm256_andnot_si256(_mm256_cmpeq_epi8(upperNext, newline),
                              _mm256_cmpeq_epi8(upper, cr))));
  const uint64_t lineEnds = (Bits(_mm256_cmpeq_epi8(low, newline)) |
                             uint64_t{Bits(_mm256_cmpeq_epi8(upper, newline))} << 32) &
                            valid;
  if (!_mm256_testz_si256(care, care)) {
    // Something needs care here, or only past valid: find out exactly.
    const uint64_t careBits =
        (Bits(NeedsCare(low, lowNext)) | uint64_t{Bits(NeedsCare(upper, upperNext))} << 32) & valid;
    if (careBits != 0) {
      *word = lineEnds & ((careBits & (~careBits + 1)) - 1);
      return careBits;
    }
  }
  *word = lineEnds;
  high = _mm256_or_si256(high, _mm256_or_si256(low, upper));
  return 0;
}

// The bytes of 0x80 and above in src[0, 64).
inline uint64_t HighBits(const char* src) {
  return Bits(Load(src)) | uint64_t{Bits(Load(src + 32))} << 32;
}

inline bool NoHighByte(__m256i v) {
  return _mm256_testz_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
}

// The bytes of one block of src as they go out: every white byte made a space (all of them are
// below it), and one bit in drop for each white byte that follows white space and so goes.
// carry holds 1 when the byte before the block was white, and is set for the next block.
inline __m256i SpacedBlock(const char* src, uint32_t& drop, uint32_t& carry) {
  __m256i v = Load(src);
  // Tab, LF, VT, FF and CR are the bytes 9..13: v - 9 is then at most 4, unsigned.
  __m256i fromTab = _mm256_sub_epi8(v, _mm256_set1_epi8('\t'));
  __m256i white =
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                      _mm256_cmpeq_epi8(_mm256_min_epu8(fromTab, _mm256_set1_epi8(4)), fromTab));
  uint32_t whiteBits = Bits(white);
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

// Writes the bytes of spaced whose bits are set in keep, in order. Packs the kept bytes of each
// 8-byte group with one shuffle, and writes the groups one after the other: no branch per run
// of kept bytes, which CR LF line ends (two white bytes, one dropped) would otherwise cost in
// nearly every block.
inline char* CopyKept(char* out, __m256i spaced, uint32_t keep) {
  const uint64_t* table = PACK_SHUFFLES.entry;
  // vpshufb works within each 16-byte lane: the second group of a lane takes from bytes 8..15.
  const __m256i shuffle =
      _mm256_add_epi8(_mm256_set_epi64x(static_cast<int64_t>(table[keep >> 24]),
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

// Writes the first count bytes of spaced, those of valid, without the dropped ones.
inline char* PutSpaced(char* out, __m256i spaced, uint32_t drop, uint32_t valid, unsigned count) {
  const uint32_t dropped = drop & valid;
  if ((dropped & (dropped - 1)) != 0) return CopyKept(out, spaced, valid & ~drop);
  // No byte or one byte goes, as at every CR LF and every double space: the bytes after it
  // move down by one, blended in from the block shifted by a byte. Both cases take the same
  // steps, since which of them a block is follows the text and cannot be predicted (with no
  // byte dropped, the blend starts past the block and takes nothing).
  const __m256i shifted =
      _mm256_alignr_epi8(_mm256_permute2x128_si256(spaced, spaced, 0x81), spaced, 1);
  const __m256i offsets =
      _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                       22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  const int first = __builtin_ctzll(uint64_t{dropped} | uint64_t{1} << 32);
  const __m256i from = _mm256_set1_epi8(static_cast<char>(first - 1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_blendv_epi8(spaced, shifted, _mm256_cmpgt_epi8(offsets, from)));
  return out + count - (dropped != 0);
}

// UTF-8 checked 32 bytes a step by the lookup-table method (Keiser and Lemire, "Validating
// UTF-8 in less than one instruction per byte", 2021). Each byte is looked at with the one
// before it: the high nibble of that one, its low nibble and this byte's high nibble each pick
// from a table the faults that the pair may show, one bit per kind of fault; a fault that all
// three pick is there. Whether a byte must be the second or third continuation of a sequence
// is told by the bytes two and three before it, and a continuation byte after a continuation
// byte is a fault exactly when it need not be one.
constexpr uint8_t TOO_SHORT = 1 << 0;       // a lead byte not followed by a continuation byte
constexpr uint8_t TOO_LONG = 1 << 1;        // a continuation byte after ASCII
constexpr uint8_t OVERLONG_3 = 1 << 2;      // E0 80..9F
constexpr uint8_t TOO_LARGE = 1 << 3;       // F4 90..BF, or F5..FF followed by 90..BF
constexpr uint8_t SURROGATE = 1 << 4;       // ED A0..BF
constexpr uint8_t OVERLONG_2 = 1 << 5;      // C0 or C1 followed by a continuation byte
constexpr uint8_t TOO_LARGE_1000 = 1 << 6;  // F5..FF followed by 80..8F
constexpr uint8_t OVERLONG_4 = 1 << 6;      // F0 80..8F
constexpr uint8_t TWO_CONTS = 1 << 7;       // a continuation byte after a continuation byte
constexpr uint8_t CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;  // faults whatever the low nibble

inline __m256i Table(uint8_t t0, uint8_t t1, uint8_t t2, uint8_t t3, uint8_t t4, uint8_t t5,
                     uint8_t t6, uint8_t t7, uint8_t t8, uint8_t t9, uint8_t t10, uint8_t t11,
                     uint8_t t12, uint8_t t13, uint8_t t14, uint8_t t15) {
  const __m128i half = _mm_setr_epi8(
      static_cast<char>(t0), static_cast<char>(t1), static_cast<char>(t2), static_cast<char>(t3),
      static_cast<char>(t4), static_cast<char>(t5), static_cast<char>(t6), static_cast<char>(t7),
      static_cast<char>(t8), static_cast<char>(t9), static_cast<char>(t10), static_cast<char>(t11),
      static_cast<char>(t12), static_cast<char>(t13), static_cast<char>(t14),
      static_cast<char>(t15));
  return _mm256_broadcastsi128_si256(half);
}

inline __m256i HighNibbles(__m256i v) {
  return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The bytes of v, each with the byte count places before it: from before (the block before v)
// for the first count bytes.
template <int count>
inline __m256i Before(__m256i v, __m256i before) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(before, v, 0x21), 16 - count);
}

// The faults of block, whose bytes follow those of before: a byte set for each byte that breaks
// a sequence or lies outside one as a continuation byte.
inline __m256i Utf8Faults(__m256i block, __m256i before) {
  const __m256i prev1 = Before<1>(block, before);
  const __m256i byte1High = _mm256_shuffle_epi8(
      Table(TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG,
            TWO_CONTS, TWO_CONTS, TWO_CONTS, TWO_CONTS, TOO_SHORT | OVERLONG_2, TOO_SHORT,
            TOO_SHORT | OVERLONG_3 | SURROGATE,
            TOO_SHORT | TOO_LARGE | TOO_LARGE_1000 | OVERLONG_4),
      HighNibbles(prev1));
  constexpr uint8_t LARGE = CARRY | TOO_LARGE | TOO_LARGE_1000;
  const __m256i byte1Low =
      _mm256_shuffle_epi8(Table(CARRY | OVERLONG_3 | OVERLONG_2 | OVERLONG_4, CARRY | OVERLONG_2,
                                CARRY, CARRY, CARRY | TOO_LARGE, LARGE, LARGE, LARGE, LARGE, LARGE,
                                LARGE, LARGE, LARGE, LARGE | SURROGATE, LARGE, LARGE),
                          _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
  constexpr uint8_t CONT = TOO_LONG | OVERLONG_2 | TWO_CONTS;
  const __m256i byte2High = _mm256_shuffle_epi8(
      Table(TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT,
            CONT | OVERLONG_3 | TOO_LARGE_1000 | OVERLONG_4, CONT | OVERLONG_3 | TOO_LARGE,
            CONT | SURROGATE | TOO_LARGE, CONT | SURROGATE | TOO_LARGE, TOO_SHORT, TOO_SHORT,
            TOO_SHORT, TOO_SHORT),
      HighNibbles(block));
  const __m256i special = _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
  // 0x80 and above exactly where the byte two before is E0 or above or the one three before is
  // F0 or above: the byte must be a continuation byte.
  const __m256i third = _mm256_subs_epu8(Before<2>(block, before), _mm256_set1_epi8(0x60));
  const __m256i fourth = _mm256_subs_epu8(Before<3>(block, before), _mm256_set1_epi8(0x70));
  const __m256i mustContinue =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  return _mm256_xor_si256(special, mustContinue);
}

}  // namespace

namespace scan_avx2 {

size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii) {
  __m256i high = _mm256_setzero_si256();
  size_t i = 0;
  uint64_t careBits = 0;
  for (; i + 64 <= n; i += 64) {
    careBits = IndexStep(src + i, ~uint64_t{0}, bits + i / 64, high);
    if (careBits != 0) break;
  }
  if (careBits == 0 && i < n) {
    // The last step, part of it past n: its bytes there tell nothing.
    const uint64_t valid = ValidBits(n - i);
    const __m256i before = high;
    careBits = IndexStep(src + i, valid, bits + i / 64, high);
    if (careBits == 0) {
      *ascii = NoHighByte(before) && (HighBits(src + i) & valid) == 0;
      return n;
    }
  }
  if (careBits != 0) {
    *ascii = NoHighByte(high) && (HighBits(src + i) & ((careBits & (~careBits + 1)) - 1)) == 0;
    return i + static_cast<size_t>(__builtin_ctzll(careBits));
  }
  *ascii = NoHighByte(high);
  return n;
}

size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
  char* const start = out;
  uint32_t carry = 0;
  uint32_t drop;
  size_t i = 0;
  // Every block but the last is the caller's whole, so only the last needs a count.
  for (; i + 32 < n; i += 32) {
    __m256i spaced = SpacedBlock(src + i, drop, carry);
    out = PutSpaced(out, spaced, drop, ~uint32_t{0}, 32);
  }
  if (i < n) {
    __m256i spaced = SpacedBlock(src + i, drop, carry);
    unsigned count = static_cast<unsigned>(n - i);
    out = PutSpaced(out, spaced, drop, ~uint32_t{0} >> (32 - count), count);
  }
  return static_cast<size_t>(out - start);
}

// Well-formed text has one character for each byte that is not a continuation byte; text that
// is not is counted by the plain flavour, byte for byte by the rules.
size_t CountCharacters(const char* src, size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i offsets =
      _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                       22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  __m256i before = zero;
  __m256i faults = zero;
  size_t continuations = 0;
  for (size_t i = 0; i < n; i += 32) {
    __m256i block = Load(src + i);
    if (n - i < 32) {
      // Zeros past n: a sequence cut at n shows as one not finished.
      block = _mm256_and_si256(
          block, _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(n - i)), offsets));
    }
    faults = _mm256_or_si256(faults, Utf8Faults(block, before));
    // Continuation bytes are 0x80..0xBF: as signed bytes, below -64.
    continuations += static_cast<size_t>(
        __builtin_popcount(Bits(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), block))));
    before = block;
  }
  // A sequence that the last block leaves unfinished: a lead of 2 bytes in its last byte, of 3
  // in its last two, of 4 in its last three.
  const __m256i unfinishedAbove =
      _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF),
                       static_cast<char>(0xDF), static_cast<char>(0xBF));
  faults = _mm256_or_si256(faults, _mm256_subs_epu8(before, unfinishedAbove));
  if (!_mm256_testz_si256(faults, faults)) return scan_plain::CountCharacters(src, n);
  return n - continuations;
}

}  // namespace scan_avx2
