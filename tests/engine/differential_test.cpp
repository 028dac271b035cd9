// The engine against the literal model on many generated inputs: lines around every threshold,
// indentation, spaces-only and tab lines, CRs, NULs, Ctrl-Z and lines longer than the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "literal_model.h"
#include "test_files.h"

namespace {

// splitmix64: the same inputs on every machine.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};

std::string WordsOf(Dice& dice, int length) {
  static const char* const SEPARATORS[] = {" ", " ", " ", " ", "  ", "\t", "\v", "\f", "\r"};
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    if (!text.empty()) text += SEPARATORS[dice.Below(dice.OneIn(4) ? 9 : 4)];
    int letters = 1 + dice.Below(dice.OneIn(30) ? 120 : 9);
    for (int i = 0; i < letters; ++i) {
      text += dice.OneIn(40) ? static_cast<char>(0x80 + dice.Below(128))
                             : static_cast<char>('a' + dice.Below(26));
    }
  }
  text.resize(static_cast<size_t>(length));
  return text;
}

// Line ends around a hyphen, and line starts that may follow one: letters of one to four bytes
// in either case, a letter without case, digits, punctuation, a malformed byte.
const char* const HYPHEN_ENDS[] = {"-", "a-", "Z-", "9-", "--", ".-", "\xC3\xA9-", "\xD0\x96-",
                                   "\xE6\x97\xA5-", "\xF0\x9D\x90\x9A-", "\xA9-", "a- ", "a-\r"};
const char* const LINE_STARTS[] = {"ated", "Ated", "9th", "\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9",
                                   "\xD0\xB6\xD0\xB0\xD1\x80", "\xE6\x97\xA5",
                                   "\xF0\x9D\x90\x9A" "a", "\xC3", "(and", "-x", "\xC3\x9F"};

int LineLength(Dice& dice, bool huge) {
  int pick = dice.Below(8);
  if (!huge && (pick == 2 || pick == 3)) pick = 4;
  switch (pick) {
    case 0: return dice.Below(10);
    case 1: return 45 + dice.Below(10);
    case 2: return 919 + dice.Below(10);
    case 3: return dice.OneIn(3) ? 1018 + dice.Below(10) : 1024 + dice.Below(1200);
    default: return 20 + dice.Below(80);
  }
}

// huge: lines near and beyond the longest a pass accepts, which usually end the run early.
std::string Document(Dice& dice, bool huge) {
  std::string doc;
  int lines = 1 + dice.Below(dice.OneIn(5) ? 60 : 14);
  const bool crlf = dice.OneIn(2);
  for (int i = 0; i < lines; ++i) {
    switch (dice.Below(12)) {
      case 0: break;
      case 1: doc += std::string(static_cast<size_t>(1 + dice.Below(4)), ' '); break;
      case 2: doc += "\t\t"; break;
      default:
        if (dice.OneIn(4)) doc += std::string(static_cast<size_t>(1 + dice.Below(6)), ' ');
        if (dice.OneIn(4)) doc += LINE_STARTS[dice.Below(std::size(LINE_STARTS))];
        doc += WordsOf(dice, LineLength(dice, huge));
        if (dice.OneIn(5)) doc += std::string(static_cast<size_t>(1 + dice.Below(3)), ' ');
    }
    if (dice.OneIn(5)) doc += HYPHEN_ENDS[dice.Below(std::size(HYPHEN_ENDS))];
    if (dice.OneIn(60)) doc.insert(doc.size() - doc.size() / 3, 1, '\0');
    if (dice.OneIn(200)) doc += '\x1A';
    if (i + 1 < lines || !dice.OneIn(4)) doc += crlf ? "\r\n" : "\n";
  }
  return doc;
}

// The model's output with unix line ends: every CR of its output is that of a CR LF (the input's
// own CRs are dropped), and a line end follows the last line.
std::string WithUnixLineEnds(const std::string& crlfOutput) {
  std::string out;
  for (char c : crlfOutput) {
    if (c != '\r') out += c;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// ASSERT_EQ on outputs of megabytes would print them whole and work out their difference for
// minutes: only the first difference is shown, with its surroundings.
void ExpectSameOutput(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  size_t at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
              actual.begin();
  size_t from = at < 300 ? 0 : at - 300;
  ADD_FAILURE() << "outputs differ from byte " << at << " on (sizes " << actual.size() << " and "
                << expected.size() << ")\nengine: " << testing::PrintToString(actual.substr(from, 400))
                << "\nmodel:  " << testing::PrintToString(expected.substr(from, 400));
}

// The window's options most of the time, else the command's, at their edges and between.
ReformatOptions RandomOptions(Dice& dice) {
  ReformatOptions options;
  if (dice.OneIn(3)) return options;
  static const int LIMITS[] = {1, 2, 10, 48, 49, 50, 70, 899, 900};
  options.shortLineLimit =
      dice.OneIn(3) ? 1 + dice.Below(SHORT_LINE_LIMIT_MAX) : LIMITS[dice.Below(std::size(LIMITS))];
  options.keepLongLines = dice.OneIn(2);
  options.joinHyphens = dice.OneIn(2);
  return options;
}

void ExpectSameAsModel(const std::string& input, ReformatOptions options = {}) {
  SCOPED_TRACE("short " + std::to_string(options.shortLineLimit) + (options.keepLongLines ? ", keep long" : "") +
               (options.joinHyphens ? ", join hyphens" : ""));
  LiteralResult expected = LiteralReformat(input, options);
  RunResult actual = ReformatInMemory(input, options);
  ASSERT_EQ(actual.code, expected.code);
  if (expected.code > 0) ExpectSameOutput(actual.output, expected.output);
  options.unixLineEnds = true;
  RunResult unix = ReformatInMemory(input, options);
  ASSERT_EQ(unix.code, expected.code);
  if (expected.code > 0) ExpectSameOutput(unix.output, WithUnixLineEnds(expected.output));
}

TEST(Differential, GeneratedDocumentsMatchModel) {
  Dice dice(20261212);
  for (int round = 0; round < 4000; ++round) {
    std::string doc = Document(dice, round % 2 == 0);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameAsModel(doc);
    if (HasFatalFailure()) return;
  }
}

TEST(Differential, GeneratedDocumentsWithOptionsMatchModel) {
  Dice dice(20261213);
  for (int round = 0; round < 4000; ++round) {
    std::string doc = Document(dice, round % 2 == 0);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameAsModel(doc, RandomOptions(dice));
    if (HasFatalFailure()) return;
  }
}

// Long enough that output crosses many check points and input many read blocks.
TEST(Differential, LargeDocumentMatchesModel) {
  Dice dice(7);
  std::string doc;
  while (doc.size() < 3'000'000) {
    std::string part = Document(dice, false);
    part.erase(std::remove(part.begin(), part.end(), '\x1A'), part.end());
    doc += part;
  }
  ExpectSameAsModel(doc);
  ExpectSameAsModel(doc, ReformatOptions{.shortLineLimit = 70, .keepLongLines = true, .joinHyphens = true});
}

}  // namespace
