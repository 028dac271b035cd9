// The engine against the literal model on many generated inputs: lines around every threshold,
// indentation, spaces-only and tab lines, CRs, NULs, Ctrl-Z and lines longer than the buffer, in
// ASCII, in 8-bit text and in UTF-8 with letters of 2, 3 and 4 bytes and malformed sequences.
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

// What a document's letters are made of.
enum class Script { ASCII, EIGHT_BIT, UTF8 };

// Bytes and the characters they make, CRs not counted (they are dropped before lines are read).
struct Piece {
  std::string bytes;
  int characters;
};

const Piece LETTERS[] = {{"\xD0\xB6", 1},     {"\xC3\xA4", 1},         {"\xE6\x97\xA5", 1},
                         {"\xE2\x82\xAC", 1}, {"\xF0\x9F\x98\x80", 1}, {"\xF4\x8F\xBF\xBF", 1}};
const Piece MALFORMED[] = {{"\xD0", 1},
                           {"\xE6\x97", 2},
                           {"\xF0\x9F\x98", 3},
                           {"\xC0\x80", 2},
                           {"\xE0\x80\x80", 3},
                           {"\xF0\x80\x80\x80", 4},
                           {"\xED\xA0\x80", 3},
                           {"\xF4\x90\x80\x80", 4},
                           {"\xF5", 1},
                           {"\xFF", 1},
                           {"\x80", 1},
                           {"\xD0\r\xB6", 1},  // one character: the CR is dropped first
                           {std::string("\xD0\0\xB6", 3), 3}};

Piece Letter(Dice& dice, Script script) {
  const Piece ascii{std::string(1, static_cast<char>('a' + dice.Below(26))), 1};
  switch (script) {
    case Script::ASCII:
      return ascii;
    case Script::EIGHT_BIT:
      return dice.OneIn(40) ? Piece{std::string(1, static_cast<char>(0x80 + dice.Below(128))), 1}
                            : ascii;
    case Script::UTF8:
      if (dice.OneIn(25)) return MALFORMED[dice.Below(std::size(MALFORMED))];
      return dice.OneIn(3) ? ascii : LETTERS[dice.Below(std::size(LETTERS))];
  }
  return ascii;
}

// Words of exactly length characters; a letter that would pass the length is made up with ASCII.
std::string WordsOf(Dice& dice, Script script, int length) {
  static const Piece SEPARATORS[] = {{" ", 1},  {" ", 1},  {" ", 1},  {" ", 1}, {"  ", 2},
                                     {"\t", 1}, {"\v", 1}, {"\f", 1}, {"\r", 0}};
  std::string text;
  int characters = 0;
  while (characters < length) {
    if (characters > 0) {
      Piece separator = SEPARATORS[dice.Below(dice.OneIn(4) ? 9 : 4)];
      if (characters + separator.characters > length) separator = {" ", 1};
      text += separator.bytes;
      characters += separator.characters;
    }
    int letters = 1 + dice.Below(dice.OneIn(30) ? 120 : 9);
    for (int i = 0; i < letters && characters < length; ++i) {
      Piece letter = Letter(dice, script);
      if (characters + letter.characters > length) letter = {"q", 1};
      text += letter.bytes;
      characters += letter.characters;
    }
  }
  return text;
}

// Line ends around a hyphen, and line starts that may follow one: letters of one to four bytes
// in either case, a letter without case, digits, punctuation, a malformed byte.
const char* const HYPHEN_ENDS[] = {"-",
                                   "a-",
                                   "Z-",
                                   "9-",
                                   "--",
                                   ".-",
                                   "\xC3\xA9-",
                                   "\xD0\x96-",
                                   "\xE6\x97\xA5-",
                                   "\xF0\x9D\x90\x9A-",
                                   "\xA9-",
                                   "a- ",
                                   "a-\r"};
const char* const LINE_STARTS[] = {"ated",
                                   "Ated",
                                   "9th",
                                   "\xC3\xA9t\xC3\xA9",
                                   "\xC3\x89t\xC3\xA9",
                                   "\xD0\xB6\xD0\xB0\xD1\x80",
                                   "\xE6\x97\xA5",
                                   "\xF0\x9D\x90\x9A"
                                   "a",
                                   "\xC3",
                                   "(and",
                                   "-x",
                                   "\xC3\x9F"};

int LineLength(Dice& dice, bool huge) {
  int pick = dice.Below(8);
  if (!huge && (pick == 2 || pick == 3)) pick = 4;
  switch (pick) {
    case 0:
      return dice.Below(10);
    case 1:
      return 45 + dice.Below(10);
    case 2:
      return 919 + dice.Below(10);
    case 3:
      return dice.OneIn(3) ? 1018 + dice.Below(10) : 1024 + dice.Below(1200);
    default:
      return 20 + dice.Below(80);
  }
}

// huge: lines near and beyond the longest a pass accepts, which usually end the run early.
std::string Document(Dice& dice, bool huge) {
  std::string doc;
  int lines = 1 + dice.Below(dice.OneIn(5) ? 60 : 14);
  const bool crlf = dice.OneIn(2);
  const Script script = static_cast<Script>(dice.Below(3));
  for (int i = 0; i < lines; ++i) {
    switch (dice.Below(12)) {
      case 0:
        break;
      case 1:
        doc += std::string(static_cast<size_t>(1 + dice.Below(4)), ' ');
        break;
      case 2:
        doc += "\t\t";
        break;
      default:
        if (dice.OneIn(4)) doc += std::string(static_cast<size_t>(1 + dice.Below(6)), ' ');
        if (dice.OneIn(4)) doc += LINE_STARTS[dice.Below(std::size(LINE_STARTS))];
        doc += WordsOf(dice, script, LineLength(dice, huge));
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
  SCOPED_TRACE("short " + std::to_string(options.shortLineLimit) +
               (options.keepLongLines ? ", keep long" : "") +
               (options.joinHyphens ? ", join hyphens" : ""));
  LiteralResult expected = LiteralReformat(input, options);
  for (auto run : {ReformatInMemory, ReformatThroughInterface}) {
    RunResult actual = run(input, options);
    ASSERT_EQ(actual.code, expected.code);
    if (expected.code > 0) ExpectSameOutput(actual.output, expected.output);
    ReformatOptions unixOptions = options;
    unixOptions.unixLineEnds = true;
    RunResult unix = run(input, unixOptions);
    ASSERT_EQ(unix.code, expected.code);
    if (expected.code > 0) ExpectSameOutput(unix.output, WithUnixLineEnds(expected.output));
  }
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

// Every letter and malformed sequence with its first byte at each character before and at the
// limits, 49 and 50, 923 and 924, 1023: as a paragraph's first line, inside a paragraph and
// among short lines.
TEST(Differential, SequencesAtTheLimitsMatchModel) {
  const std::string longLine(60, 'l');
  std::vector<Piece> pieces(std::begin(LETTERS), std::end(LETTERS));
  pieces.insert(pieces.end(), std::begin(MALFORMED), std::end(MALFORMED));
  for (int limit : {49, 50, 923, 924, 1023}) {
    for (int before = limit - 4; before <= limit; ++before) {
      for (const Piece& piece : pieces) {
        const std::string line = std::string(static_cast<size_t>(before - 1), 'y') + piece.bytes;
        for (const std::string& input :
             {line + "\nshort\n", longLine + "\n" + line + "\n" + longLine + "\n\n",
              "a\n" + line + "\nb\n", line + "tail of the line\n\n", line}) {
          SCOPED_TRACE("limit " + std::to_string(limit) + " at " + std::to_string(before));
          ExpectSameAsModel(input);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Kept lines of 925 to 3000 characters, read in pieces of 1023: spaces that end a piece before
// the last, or the line, or fill whole pieces, and NULs at the piece ends and anywhere in the
// line, among lines that join, short lines and the end of the input.
TEST(Differential, KeptLongLinesInPiecesMatchModel) {
  Dice dice(20261220);
  const int lengths[] = {925, 1000, 1022, 1023, 1024, 1025, 1500, 2045, 2046, 2047, 2048, 3000};
  const std::string longLine = "long line " + std::string(50, 'l');
  const std::string before[] = {"", "ab\n", longLine + "\n", longLine + "\n" + longLine + "\n"};
  const std::string after[] = {"",
                               "\n",
                               "   \n",
                               "\nab  c\nde\n",
                               "\n" + longLine + "\n" + longLine + "\n\n",
                               "\n" + std::string(1100, ' ') + "\nab\n",
                               "\n" + std::string(1500, 'z') + "\n\t\n"};
  for (int length : lengths) {
    for (int round = 0; round < 40; ++round) {
      const Script script = static_cast<Script>(dice.Below(3));
      // Spaces of the line's end: none, up to a piece's end, a few, or whole pieces of them.
      const int pieceEnd = 1023 * (1 + dice.Below(2));
      int spaces = 0;
      switch (dice.Below(4)) {
        case 0:
          break;
        case 1:
          spaces = pieceEnd < length ? length - pieceEnd + 1 + dice.Below(3) : 1;
          break;
        case 2:
          spaces = 1 + dice.Below(5);
          break;
        default:
          spaces = dice.Below(length);
          break;
      }
      std::string line =
          WordsOf(dice, script, length - spaces) + std::string(static_cast<size_t>(spaces), ' ');
      if (dice.OneIn(3)) {
        // A NUL at a piece's end or anywhere (at a byte, so in UTF-8 text maybe inside a letter).
        const int at[] = {0, 1021, 1022, 1023, 1024, 2045, 2046, 2047, dice.Below(length), length};
        line.insert(std::min(static_cast<size_t>(at[dice.Below(std::size(at))]), line.size()), 1,
                    '\0');
      }
      const std::string input =
          before[dice.Below(std::size(before))] + line + after[dice.Below(std::size(after))];
      ReformatOptions options{.keepLongLines = true};
      options.shortLineLimit = dice.OneIn(3) ? 1 : dice.OneIn(2) ? 49 : 900;
      options.joinHyphens = dice.OneIn(2);
      SCOPED_TRACE("length " + std::to_string(length) + ", round " + std::to_string(round));
      ExpectSameAsModel(input, options);
      if (HasFatalFailure()) return;
    }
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
  ExpectSameAsModel(
      doc, ReformatOptions{.shortLineLimit = 70, .keepLongLines = true, .joinHyphens = true});
}

}  // namespace
