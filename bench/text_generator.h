// Deterministic English-like hard-wrapped text for the benchmarks: the same seed gives the same
// bytes on every machine. Keeps only the PRNG state, the line-end choice and the alphabet.
#pragma once

#include <cstdint>
#include <string>

// splitmix64: tiny, fast and fully defined, unlike the standard engines' distributions,
// whose results differ between standard libraries.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A number in [0, bound); the modulo bias is irrelevant for bounds this small.
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }

  // True with probability percent / 100.
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

// Produces the text one block at a time: a wrapped paragraph, a list, or a heading, mostly
// followed by an empty line. Every line is at most 81 characters before its line end (78 and
// up to 3 trailing spaces), far below the longest line the engine accepts. With cyrillic, every
// Latin letter becomes a Cyrillic one, two bytes in UTF-8, where the text is wrapped: lines keep
// their length in characters (digits, punctuation and spaces stay ASCII).
class TextGenerator {
 public:
  TextGenerator(uint64_t seed, bool crlf, bool cyrillic = false)
      : random_(seed), lineEnd_(crlf ? "\r\n" : "\n"), cyrillic_(cyrillic) {}

  // Appends the next block to out.
  void AppendBlock(std::string& out);

 private:
  void AppendParagraph(std::string& out);
  void AppendList(std::string& out);
  void AppendHeading(std::string& out);
  void AppendSentence(std::string& out);
  void EndLine(std::string& out);
  const char* PickWord();

  SplitMix64 random_;
  const char* lineEnd_;
  bool cyrillic_;
};
