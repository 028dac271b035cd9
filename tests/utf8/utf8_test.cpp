// The UTF-8 module: where sequences begin and end by both conventions, decoding and encoding of
// every code point, and the byte-at-a-time step agreeing with the rule.
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Views the string's chars as the unsigned bytes the utf8 functions take; the pointer holds only
// while the string is unchanged.
const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

struct SequenceRow {
  const char* name;
  std::string bytes;
  size_t character;  // CharacterLength: the byte alone where no sequence begins
  size_t sequence;   // SequenceLength: 0 there
};

class Utf8Lengths : public testing::TestWithParam<SequenceRow> {};

// Both lengths are measured over the whole string, so a row like "a\xC3" checks that only the
// first character is measured, not what follows.
TEST_P(Utf8Lengths, AgreeWithTheRule) {
  const SequenceRow& row = GetParam();
  EXPECT_EQ(utf8::CharacterLength(Bytes(row.bytes), row.bytes.size()), row.character);
  EXPECT_EQ(utf8::SequenceLength(Bytes(row.bytes), row.bytes.size()), row.sequence);
}

// Rows sit on each bound that StartOf draws: E0 then 9F lies below the A0 it demands, so
// CharacterLength gives 1 and SequenceLength 0; the lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Utf8Lengths,
    testing::Values(
        SequenceRow{"ascii", "a\xC3", 1, 1}, SequenceRow{"nul", std::string(1, '\0'), 1, 1},
        SequenceRow{"two_bytes", "\xC3\xA9", 2, 2},
        SequenceRow{"three_bytes", "\xE6\x97\xA5", 3, 3},
        SequenceRow{"four_bytes", "\xF0\x9F\x98\x80", 4, 4},
        SequenceRow{"continuation_alone", "\x80\x80", 1, 0},
        SequenceRow{"overlong_c0", "\xC0\x80", 1, 0}, SequenceRow{"overlong_c1", "\xC1\xBF", 1, 0},
        SequenceRow{"lowest_of_e0", "\xE0\xA0\x80", 3, 3},
        SequenceRow{"overlong_e0", "\xE0\x9F\xBF", 1, 0},
        SequenceRow{"below_surrogates", "\xED\x9F\xBF", 3, 3},
        SequenceRow{"surrogate", "\xED\xA0\x80", 1, 0},
        SequenceRow{"lowest_of_f0", "\xF0\x90\x80\x80", 4, 4},
        SequenceRow{"overlong_f0", "\xF0\x8F\xBF\xBF", 1, 0},
        SequenceRow{"highest_code_point", "\xF4\x8F\xBF\xBF", 4, 4},
        SequenceRow{"beyond_u10ffff", "\xF4\x90\x80\x80", 1, 0},
        SequenceRow{"f5_begins_nothing", "\xF5\x80\x80\x80", 1, 0}, SequenceRow{"ff", "\xFF", 1, 0},
        SequenceRow{"cut_by_the_end", "\xE6\x97", 1, 0},
        SequenceRow{"broken_in_its_last_byte",
                    "\xF0\x9F\x98"
                    "a",
                    1, 0}),
    [](const testing::TestParamInfo<SequenceRow>& row) { return std::string(row.param.name); });

// CharacterLength needs a byte to look at; SequenceLength takes nothing as no sequence.
TEST(Utf8SequenceLength, NothingIsNoSequence) {
  // SequenceLength returns at left 0 before reading bytes[0], so a null pointer is never
  // dereferenced.
  EXPECT_EQ(utf8::SequenceLength(nullptr, 0), 0u);
}

TEST(Utf8CodePoints, EveryCodePointEncodesDecodesAndMeasuresAsItsSequence) {
  // Surrogates are skipped because Encode takes none; ASSERT stops the run at the first failure,
  // and the code point is streamed as an integer to name it.
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    unsigned char bytes[4];
    const size_t length = utf8::Encode(c, bytes);
    const auto codePoint = static_cast<uint32_t>(c);
    // Length changes at each threshold: 0x7FF gives 2, 0x800 gives 3, 0x10000 gives 4.
    ASSERT_EQ(length, c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u) << codePoint;
    ASSERT_EQ(utf8::SequenceLength(bytes, length), length) << codePoint;
    ASSERT_EQ(utf8::CharacterLength(bytes, length), length) << codePoint;
    ASSERT_EQ(utf8::Decode(bytes, length), c) << codePoint;
  }
}

// Characters counted a byte at a time, a broken sequence's bytes each one character, as the line
// reader counts them.
size_t CountByteByByte(const std::string& text) {
  utf8::PartialSequence sequence;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A byte that cannot continue the open sequence leaves its bytes as characters each;
    // `continue` skips ++i so the same byte is then taken afresh. For E6 97 'a': 2, then 'a' 1,
    // total 3.
    if (sequence.Open() && !sequence.Continues(c)) {
      characters += sequence.Size();
      sequence.Drop();
      continue;
    }
    if (sequence.Take(c)) ++characters;
    ++i;
  }
  // A sequence still open at the end counts each of its bytes as one character.
  return characters + sequence.Size();
}

size_t CountByRule(const std::string& text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    // CharacterLength is at least 1, so every step advances and the loop ends.
    i += utf8::CharacterLength(Bytes(text) + i, text.size() - i);
  }
  return characters;
}

TEST(Utf8PartialSequence, CountsAsTheRuleDoes) {
  const std::string texts[] = {
      "plain ascii",
      "\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C caf\xC3\xA9",
      "\xE6\x97\xA5\xF0\x9F\x98\x80",
      "\xE6\x97"
      "a\xF0\x9F\x98\xE6\x97\xA5",
      "\xC0\x80\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80",
      "\xF0\x9F\x98",
      "\x80\xBF\xC3\xC3\xA9\xFF",
  };
  for (const std::string& text : texts) {
    // Names the failing text in the failure message.
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(CountByteByByte(text), CountByRule(text));
  }
}

}  // namespace
