// The engine's hot loops over bytes: finding line ends, copying a line up to its next special
// byte, copying words with single spaces, counting characters. Keeps their rules and the one
// table they run from.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// How far past their ends the buffers handed to the scans below must stay readable (sources)
// and writable (destinations), so that their last block needs no byte loop.
constexpr size_t SCAN_SLACK = 64;

// White space as the word scan sees it: tab, LF, VT, FF, CR and space.
inline bool IsWordSpace(unsigned char c) {
  return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;
}

// One flavour of the scans, each doing what the function of its name below describes. A
// flavour is built for one instruction set; all of them give the same results.
struct ByteScans {
  size_t (*findLineByte)(const char* src, size_t n);
  size_t (*copyUntilLineByte)(char* dst, const char* src, size_t n);
  size_t (*indexLineEnds)(const char* src, size_t n, uint64_t* bits, bool* ascii);
  size_t (*copyWordsSingleSpaced)(char* out, const char* src, size_t n);
  size_t (*afterLastSpace)(const char* out, size_t n);
  size_t (*countCharacters)(const char* src, size_t n);
};

// The scans the engine runs: the widest flavour that the processor runs, chosen once, by the
// first run's ChooseScans, and read-only from then on. Runs on other threads read it without a
// lock: each run calls ChooseScans first, which orders the one write before their reads.
extern ByteScans Scans;

// Chooses the scans unless they are chosen already: each run calls it before its first scan.
void ChooseScans();

struct ScanFlavour {
  const char* name;
  ByteScans scans;
  bool (*runsHere)();  // whether this processor has the flavour's instructions
};

// The flavours this build holds, the plain one (which reads like the rules) first and each
// wider one after those it outdoes.
std::span<const ScanFlavour> ScanFlavours();

// Makes the engine run scans from now on: for tests and benchmarks, which run the engine under
// each flavour. Only while no run goes on: the runs read the scans without a lock.
void UseScans(const ByteScans& scans);

// Whether [a, a + aSize) and [b, b + bSize) share no byte: the block copies below would read
// back bytes that they have already overwritten.
inline bool RangesApart(const void* a, size_t aSize, const void* b, size_t bSize) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x + aSize <= y || y + bSize <= x;
}

// Copies n bytes in blocks of 16: both buffers need SCAN_SLACK bytes beyond n. For the short
// words and lines of the hot path this is much cheaper than a call of memcpy; a fixed-size
// memcpy compiles to one vector load and store wherever the processor has 16-byte registers.
inline void CopyWithSlack(char* dst, const char* src, size_t n) {
  assert(RangesApart(dst, n, src, n));
  for (size_t i = 0; i < n; i += 16) memcpy(dst + i, src + i, 16);
}

// The index of the first newline, CR or NUL in src[0, n), or n when there is none. src must
// stay readable for SCAN_SLACK bytes past n.
inline size_t FindLineByte(const char* src, size_t n) {
  return Scans.findLineByte(src, n);
}

// Copies src[0, k) to dst, where k is the index of the first newline, CR or NUL in src[0, n),
// or n when there is none; returns k. May write dst[k, n) as well, never beyond dst + n.
inline size_t CopyUntilLineByte(char* dst, const char* src, size_t n) {
  assert(RangesApart(dst, n, src, n));
  return Scans.copyUntilLineByte(dst, src, n);
}

// Marks the line ends of src[0, n) that end lines needing no care: the scan stops at the first
// byte that needs care (a NUL, or a CR not right before a newline, where the last byte's
// follower is src[n]) and returns its offset, or n when there is none. For that clean stretch,
// bit b of bits[k] tells whether src[64 k + b] is a newline; bits at or past the returned
// offset are 0. *ascii tells whether the clean stretch holds no byte of 0x80 or above, so that
// its lines need no character count. Writes (n + 63) / 64 words at most; src must stay
// readable for SCAN_SLACK bytes past n.
inline size_t IndexLineEnds(const char* src, size_t n, uint64_t* bits, bool* ascii) {
  assert(RangesApart(bits, (n + 63) / 64 * sizeof(uint64_t), src, n));
  return Scans.indexLineEnds(src, n, bits, ascii);
}

// Copies the words of src[0, n) to out with exactly one space for each run of white space, and
// returns the count written (at most n). src must begin with a word byte; both buffers need
// SCAN_SLACK bytes beyond n.
inline size_t CopyWordsSingleSpaced(char* out, const char* src, size_t n) {
  assert(n > 0 && !IsWordSpace(static_cast<unsigned char>(src[0])));
  assert(RangesApart(out, n, src, n));
  return Scans.copyWordsSingleSpaced(out, src, n);
}

// The offset just past the last space in out[0, n), or 0 when there is none. out must stay
// readable for SCAN_SLACK bytes past n.
inline size_t AfterLastSpace(const char* out, size_t n) {
  return Scans.afterLastSpace(out, n);
}

// The characters of src[0, n), sequences that run past n counted byte by byte. src must stay
// readable for SCAN_SLACK bytes past n.
inline size_t CountCharacters(const char* src, size_t n) {
  return Scans.countCharacters(src, n);
}
