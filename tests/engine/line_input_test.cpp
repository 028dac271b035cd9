// The line reader and line trimming: text-mode bytes, pieces of long lines, every refill path
// (block capacities down to 1 byte), stretches of lines, the read position, and progress as
// the bar sees it.
#include "line_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input_progress.h"
#include "line_rules.h"
#include "test_files.h"

namespace {

struct TrimCase {
  const char* name;
  std::string line;
  std::string trimmed;
  int result;
};

void PrintTo(const TrimCase& row, std::ostream* os) {
  *os << row.name;
}

class TrimLineEndTable : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimLineEndTable, TrimsSpacesBeforeNewline) {
  const TrimCase& c = GetParam();
  TextLine line;
  c.line.copy(line.text, c.line.size());
  line.length = static_cast<int>(c.line.size());
  EXPECT_EQ(TrimLineEnd(line), c.result);
  EXPECT_EQ(std::string(line.text, static_cast<size_t>(line.length)), c.trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TrimLineEndTable,
    testing::Values(TrimCase{"three_letters_three_spaces", "abc   \n", "abc\n", 1},
                    TrimCase{"spaces_only_become_lone_newline", "   \n", "\n", 0},
                    TrimCase{"lone_newline", "\n", "\n", 0}, TrimCase{"empty_string", "", "", 0},
                    TrimCase{"unterminated_keeps_spaces", "abc   ", "abc   ", 0},
                    TrimCase{"tab_before_newline_stays", "abc\t\n", "abc\t\n", 1},
                    TrimCase{"leading_spaces_stay", "   abc\n", "   abc\n", 1},
                    TrimCase{"spaces_before_tab_stay", "a  \t  \n", "a  \t\n", 1},
                    TrimCase{"inner_spaces_stay", "a   b \n", "a   b\n", 1}),
    [](const testing::TestParamInfo<TrimCase>& row) { return std::string(row.param.name); });

struct ReadResult {
  std::vector<std::string> lines;
  std::vector<int> lengths;  // in characters, as the rules measure them
  // How each line ends, as the rules tell it: "newline", else "piece" when the input line goes
  // on in the next read, and "nul" when a NUL ended its text.
  std::vector<std::string> ends;
  int64_t position;
};

std::string EndOf(const TextLine& line) {
  if (EndsWithNewline(line)) return "newline";
  std::string end = GoesOnInNextRead(line) ? "piece" : "";
  if (CutAtNul(line)) end += end.empty() ? "nul" : ", nul";
  return end.empty() ? "input end" : end;
}

// Reads into two lines by turns, as the pass does, and checks that the line read before stays
// as it was through the next read, wherever the reader had left it.
ReadResult ReadAll(const std::string& bytes, size_t capacity) {
  int fd = MemoryFile(bytes);
  std::vector<char> block(capacity + SCAN_SLACK);
  LineReader reader(block.data(), capacity);
  DescriptorSource source(fd);
  reader.Start(source, 0);
  ReadResult result;
  TextLine lines[2];
  for (int turn = 0;; turn ^= 1) {
    TextLine& line = lines[turn];
    if (reader.ReadLine(line) != LineRead::LINE) break;
    if (!result.lines.empty()) {
      const TextLine& before = lines[turn ^ 1];
      EXPECT_EQ(std::string(before.text, static_cast<size_t>(before.length)), result.lines.back());
    }
    result.lines.emplace_back(line.text, static_cast<size_t>(line.length));
    result.lengths.push_back(LineLength(line));
    result.ends.push_back(EndOf(line));
  }
  result.position = reader.Position();
  close(fd);
  return result;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  int64_t position;
};

void PrintTo(const ReadCase& row, std::ostream* os) {
  *os << row.name;
}

class LineReaderTable : public testing::TestWithParam<ReadCase> {};

TEST_P(LineReaderTable, SameLinesForEveryBlockCapacity) {
  const ReadCase& c = GetParam();
  for (size_t capacity : {1, 2, 3, 5, 64, 1023, 1024, 65536}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    ReadResult r = ReadAll(c.bytes, capacity);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.position, c.position);
  }
}

const std::string X2000(2000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Inputs, LineReaderTable,
    testing::Values(
        ReadCase{"crlf_then_unterminated", "one\r\ntwo", {"one\n", "two"}, 8},
        ReadCase{"cr_inside_line", "a\rb\r\n", {"ab\n"}, 5},
        ReadCase{"ctrl_z_stops_before_itself", "one\r\n\x1Atwo\r\n", {"one\n"}, 5},
        ReadCase{"ctrl_z_first",
                 "\x1A"
                 "abc\n",
                 {},
                 0},
        ReadCase{"empty", "", {}, 0}, ReadCase{"crs_only", "\r\r\r", {}, 3},
        ReadCase{"empty_lines", "\n\r\n\n", {"\n", "\n", "\n"}, 4},
        ReadCase{"long_line_in_pieces",
                 X2000 + "\n",
                 {X2000.substr(0, 1023), X2000.substr(1023) + "\n"},
                 2001},
        ReadCase{"line_of_1022_is_whole",
                 std::string(1022, 'y') + "\nz",
                 {std::string(1022, 'y') + "\n", "z"},
                 1024},
        ReadCase{"line_of_1023_leaves_newline",
                 std::string(1023, 'y') + "\r\nz",
                 {std::string(1023, 'y'), "\n", "z"},
                 1026},
        ReadCase{
            "crs_do_not_count_toward_pieces", std::string(1023, '\r') + "ab\n", {"ab\n"}, 1026},
        ReadCase{"nul_ends_text_of_line", std::string("ab\0cd\nef", 8), {"ab", "ef"}, 8},
        ReadCase{"nul_first", std::string("\0x\n", 3), {""}, 3},
        ReadCase{"high_bytes_unchanged", "\x80\xff\xe9\n", {"\x80\xff\xe9\n"}, 4},
        // Around the search for line ends, which covers the block 64 bytes at a time.
        ReadCase{"crlf_split_across_64_bytes",
                 std::string(63, 'a') + "\r\nb\r\n",
                 {std::string(63, 'a') + "\n", "b\n"},
                 68},
        ReadCase{"lone_cr_then_clean_lines", "a\rb\nc\nd\r\n", {"ab\n", "c\n", "d\n"}, 9},
        ReadCase{"two_crs_before_newline", "a\r\r\nb\n", {"a\n", "b\n"}, 6},
        ReadCase{"clean_lines_after_nul", std::string("a\0b\nc\nd\n", 8), {"a", "c\n", "d\n"}, 8},
        ReadCase{"long_line_between_short_ones",
                 "s\n" + X2000 + "\nt\nu\n",
                 {"s\n", X2000.substr(0, 1023), X2000.substr(1023) + "\n", "t\n", "u\n"},
                 2007},
        ReadCase{"many_empty_lines_in_a_row", std::string(70, '\n') + "x\n",
                 [] {
                   std::vector<std::string> lines(70, "\n");
                   lines.push_back("x\n");
                   return lines;
                 }(),
                 72}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

// Lines of letters of 2, 3 and 4 bytes and of bytes that are no UTF-8: where pieces end and
// how many characters each line has.
struct CharacterCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  std::vector<int> lengths;
};

void PrintTo(const CharacterCase& row, std::ostream* os) {
  *os << row.name;
}

class CharacterTable : public testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterTable, PiecesOfCharactersForEveryBlockCapacity) {
  const CharacterCase& c = GetParam();
  for (size_t capacity : {1, 2, 3, 5, 64, 1023, 1024, 65536}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    ReadResult r = ReadAll(c.bytes, capacity);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.lengths, c.lengths);
    EXPECT_EQ(r.position, static_cast<int64_t>(c.bytes.size()));
  }
}

std::string Times(int count, const std::string& unit) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

const std::string ZHE = "\xD0\xB6", SUN = "\xE6\x97\xA5", SMILE = "\xF0\x9F\x98\x80";
const std::string Y1022(1022, 'y');

INSTANTIATE_TEST_SUITE_P(
    Inputs, CharacterTable,
    testing::Values(
        CharacterCase{"letters_of_each_size",
                      "a" + ZHE + SUN + SMILE + "\r\n",
                      {"a" + ZHE + SUN + SMILE + "\n"},
                      {5}},
        CharacterCase{"bytes_of_no_sequence",
                      "\x80\xBF\xC0\xC1\xF5\xFF\xE9\n",
                      {"\x80\xBF\xC0\xC1\xF5\xFF\xE9\n"},
                      {8}},
        CharacterCase{"overlong_forms",
                      "\xC0\x80\xE0\x80\x80\xF0\x80\x80\x80\n",
                      {"\xC0\x80\xE0\x80\x80\xF0\x80\x80\x80\n"},
                      {10}},
        CharacterCase{"surrogate_and_beyond_u10ffff",
                      "\xED\xA0\x80\xF4\x90\x80\x80\n",
                      {"\xED\xA0\x80\xF4\x90\x80\x80\n"},
                      {8}},
        CharacterCase{
            "lone_leads", "\xD0 \xE6\x97 \xF0\x9F\x98\n", {"\xD0 \xE6\x97 \xF0\x9F\x98\n"}, {9}},
        CharacterCase{"cr_dropped_inside_a_sequence",
                      "\xD0\r\xB6\xE6\r\r\x97\r\xA5\n",
                      {ZHE + SUN + "\n"},
                      {3}},
        CharacterCase{
            "nul_inside_a_sequence", std::string("\xD0\0\xB6\nb\n", 6), {"\xD0", "b\n"}, {1, 2}},
        CharacterCase{"line_of_1022_letters_is_whole",
                      Times(1022, SMILE) + "\n",
                      {Times(1022, SMILE) + "\n"},
                      {1023}},
        CharacterCase{"letters_of_4_bytes_in_pieces_of_1023",
                      Times(1023, SMILE) + "\n",
                      {Times(1023, SMILE), "\n"},
                      {1023, 1}},
        CharacterCase{"letters_of_2_bytes_in_pieces_of_1023",
                      Times(1500, ZHE) + "\n",
                      {Times(1023, ZHE), Times(477, ZHE) + "\n"},
                      {1023, 478}},
        CharacterCase{"letter_of_3_bytes_is_the_1023rd",
                      Y1022 + SUN + "z\n",
                      {Y1022 + SUN, "z\n"},
                      {1023, 2}},
        CharacterCase{
            "cr_inside_the_1023rd", Y1022 + "\xD0\r\xB6z\n", {Y1022 + ZHE, "z\n"}, {1023, 2}},
        // The bytes after the 1023rd character show it a lone byte: they begin the next piece.
        CharacterCase{"broken_sequence_across_a_piece_end",
                      Y1022 + "\xE6\x97x\n",
                      {Y1022 + "\xE6", "\x97x\n"},
                      {1023, 3}},
        CharacterCase{"broken_sequence_of_4_across_a_piece_end",
                      Y1022 + "\xF0\x9F\x98!\n",
                      {Y1022 + "\xF0", "\x9F\x98!\n"},
                      {1023, 4}},
        CharacterCase{"broken_sequence_at_the_end_of_input",
                      Y1022 + "\xF0\x9F\x98",
                      {Y1022 + "\xF0", "\x9F\x98"},
                      {1023, 2}},
        CharacterCase{"characters_past_a_nul_count_toward_the_piece",
                      "a" + std::string(1, '\0') + Times(1021, ZHE) + "q\n",
                      {"a", "q\n"},
                      {1, 2}}),
    [](const testing::TestParamInfo<CharacterCase>& row) { return std::string(row.param.name); });

// How lines end where they do not end with their newline: a piece of a longer line, a NUL, the
// end of the input, and the three together, at every block capacity.
struct EndCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> ends;
};

void PrintTo(const EndCase& row, std::ostream* os) {
  *os << row.name;
}

class LineEndTable : public testing::TestWithParam<EndCase> {};

TEST_P(LineEndTable, TellsWhetherTheLineGoesOn) {
  const EndCase& c = GetParam();
  for (size_t capacity : {1, 3, 64, 1024, 65536}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    EXPECT_EQ(ReadAll(c.bytes, capacity).ends, c.ends);
  }
}

const std::string NUL(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Inputs, LineEndTable,
    testing::Values(
        EndCase{"whole_lines", "a\nb\n", {"newline", "newline"}},
        EndCase{"unterminated_last_line", "a\nb", {"newline", "input end"}},
        EndCase{"pieces_of_a_long_line", X2000 + "\n", {"piece", "newline"}},
        EndCase{"piece_of_exactly_1023_at_the_end", std::string(1023, 'x'), {"piece"}},
        EndCase{"piece_of_1023_before_its_newline",
                std::string(1023, 'x') + "\n",
                {"piece", "newline"}},
        EndCase{"nul_in_a_whole_line", "ab" + NUL + "cd\nef\n", {"nul", "newline"}},
        EndCase{"nul_in_a_piece", "ab" + NUL + X2000 + "\n", {"piece, nul", "newline"}},
        EndCase{"nul_in_the_last_piece", X2000 + NUL + "cd\n", {"piece", "nul"}},
        EndCase{"nul_in_an_unterminated_last_line", "ab" + NUL + "cd", {"nul"}},
        EndCase{"broken_sequence_across_a_piece_end", Y1022 + "\xE6\x97x\n", {"piece", "newline"}}),
    [](const testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

// What each read comes to, from its return value alone: a line, the end of the input, or a
// failed read, which every later read repeats.
TEST(LineReaderOutcome, EachReadTellsLineEndOrFailure) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<LineRead> reads;
  };
  const Row rows[] = {
      {"empty", "", {LineRead::END, LineRead::END}},
      {"ctrl_z_first",
       "\x1A"
       "a\n",
       {LineRead::END, LineRead::END}},
      {"crs_only", "\r\r", {LineRead::END}},
      {"two_lines", "a\nb", {LineRead::LINE, LineRead::LINE, LineRead::END, LineRead::END}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int fd = MemoryFile(row.bytes);
    char block[4 + SCAN_SLACK];
    LineReader reader(block, 4);
    DescriptorSource source(fd);
    reader.Start(source, 0);
    TextLine line;
    for (LineRead expected : row.reads) EXPECT_EQ(reader.ReadLine(line), expected);
    EXPECT_EQ(reader.Error(), 0);
    close(fd);
  }
  // A folder opens for reading, and every read of it fails.
  TempDir dir;
  int fd = open(dir.Path().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char block[4 + SCAN_SLACK];
  LineReader reader(block, 4);
  DescriptorSource source(fd);
  reader.Start(source, 0);
  TextLine line;
  EXPECT_EQ(reader.ReadLine(line), LineRead::FAILED);
  EXPECT_EQ(reader.Error(), EISDIR);
  EXPECT_EQ(reader.ReadLine(line), LineRead::FAILED);
  close(fd);
}

struct StretchCase {
  const char* name;
  std::string bytes;
  int64_t stopAt;
  std::string stretch;            // after the first line is read
  std::vector<std::string> seen;  // each line take was asked about, as it saw it
  std::string nextLine;           // what ReadLine hands out after the stretch
  size_t lengthLimit = SIZE_MAX;  // the caller's own
};

void PrintTo(const StretchCase& row, std::ostream* os) {
  *os << row.name;
}

class TakeLinesTable : public testing::TestWithParam<StretchCase> {};

// The caller's rule here: a line starting with '#' is refused. The first line of a block comes
// from the refill, before the search has looked at the block: the case's bytes follow it.
TEST_P(TakeLinesTable, TakesFoundLinesUntilRefusedOrStopped) {
  const StretchCase& c = GetParam();
  int fd = MemoryFile("0\n" + c.bytes);
  std::vector<char> block(65536 + SCAN_SLACK);
  LineReader reader(block.data(), 65536);
  DescriptorSource source(fd);
  reader.Start(source, 0);
  TextLine line, next;
  ASSERT_EQ(reader.ReadLine(line), LineRead::LINE);
  ASSERT_EQ(reader.ReadLine(line), LineRead::LINE);
  std::vector<std::string> seen;
  const char* stretch = nullptr;
  size_t length = reader.TakeLines(
      line, c.stopAt, c.lengthLimit,
      [&](const char* text, size_t count) {
        seen.emplace_back(text, count);
        return text[0] != '#';
      },
      &stretch);
  EXPECT_EQ(std::string(stretch, length), c.stretch);
  EXPECT_EQ(seen, c.seen);
  ASSERT_EQ(reader.ReadLine(next), LineRead::LINE);
  EXPECT_EQ(std::string(next.text, static_cast<size_t>(next.length)), c.nextLine);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, TakeLinesTable,
    testing::Values(
        StretchCase{"begins_with_the_line_read",
                    "a\nb\nc\n#d\n",
                    INT64_MAX,
                    "a\nb\nc\n",
                    {"b", "c", "#d"},
                    "#d\n"},
        StretchCase{"refused_first_line_gives_only_the_line_read",
                    "a\n#b\n",
                    INT64_MAX,
                    "a\n",
                    {"#b"},
                    "#b\n"},
        // The line handed out in place has its CR made its newline; the lines after it keep theirs.
        StretchCase{"take_sees_the_cr_before_a_newline",
                    "a\r\nb\r\n#\r\n",
                    INT64_MAX,
                    "a\n\nb\r\n",
                    {"b\r", "#\r"},
                    "#\n"},
        // The line whose end reaches stopAt is left to ReadLine, unasked.
        StretchCase{"stops_before_the_line_that_reaches_stop", "a\nb\nc\n", 6, "a\n", {}, "b\n"},
        StretchCase{"line_of_more_than_one_piece_is_left",
                    "a\n" + std::string(1023, 'x') + "\n",
                    INT64_MAX,
                    "a\n",
                    {},
                    std::string(1023, 'x')},
        // The caller's limit counts a CR before the newline; a line of it is left, unasked.
        StretchCase{"stops_at_a_line_of_the_callers_length_limit",
                    "a\nbb\ncc\r\nddd\n",
                    INT64_MAX,
                    "a\nbb\n",
                    {"bb"},
                    "cc\n",
                    3},
        StretchCase{"limit_past_one_piece_still_leaves_the_longer_line",
                    "a\n" + std::string(1023, 'x') + "\n",
                    INT64_MAX,
                    "a\n",
                    {},
                    std::string(1023, 'x'),
                    5000},
        StretchCase{"stops_where_the_search_stopped",
                    std::string("a\nb\nc\0d\ne\n", 11),
                    INT64_MAX,
                    "a\nb\n",
                    {"b"},
                    "c"}),
    [](const testing::TestParamInfo<StretchCase>& row) { return std::string(row.param.name); });

// The bar as the window keeps it: put at 1 when a run starts, then wherever it was moved.
class ShownBar : public ProgressBar {
 public:
  void SetPos(int percent) override {
    EXPECT_NE(percent, pos) << "moved to where it already was";
    pos = percent;
    ++moves;
  }
  int pos = 0;
  int moves = 0;
};

// A run's input as the pass reads it: size measured, a small block, the bar at 1.
class ProgressRead : public testing::Test {
 protected:
  void Open(const std::string& bytes) {
    fd_ = MemoryFile(bytes);
    source_.emplace(fd_);
    progress_.Start(&bar_, *source_);
    reader_.Start(*source_, progress_.StartOffset());
  }
  void TearDown() override { close(fd_); }
  TextLine* Read() {
    const LineRead read = reader_.ReadLine(line_);
    progress_.Reached(reader_.Position());
    return read == LineRead::LINE ? &line_ : nullptr;
  }

  int fd_ = -1;
  std::optional<DescriptorSource> source_;
  char block_[16 + SCAN_SLACK];
  LineReader reader_{block_, 16};
  InputProgress progress_;
  ShownBar bar_;
  TextLine line_;
};

TEST_F(ProgressRead, MovesBarAtWholePercentsOfA200ByteFile) {
  Open("\n\n" + std::string(197, 'x') + "\n");
  ASSERT_EQ(progress_.Size(), 200);
  std::vector<std::pair<int64_t, int>> seen;
  for (int read = 0; read < 4; ++read) {
    Read();
    seen.emplace_back(progress_.Position(), bar_.pos);
  }
  std::vector<std::pair<int64_t, int>> expected{{1, 1}, {2, 1}, {200, 100}, {200, 100}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(bar_.moves, 2);
}

TEST_F(ProgressRead, ReachesEveryPercentOnceInOrder) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += Words(i % 80 + 1) + "\r\n";
  Open(text);
  int last = 1;
  while (Read()) {
    EXPECT_GE(bar_.pos, last);
    EXPECT_EQ(bar_.pos, std::max<int64_t>(1, progress_.Position() * 100 / progress_.Size()));
    last = bar_.pos;
  }
  EXPECT_EQ(bar_.pos, 100);
  EXPECT_EQ(bar_.moves, 100);
}

TEST_F(ProgressRead, StopsShortOfFullAtCtrlZ) {
  Open("one\r\n\x1Atwo\r\n");
  ASSERT_NE(Read(), nullptr);
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(progress_.Position(), 5);
  EXPECT_EQ(bar_.pos, 45);
}

TEST_F(ProgressRead, EmptyFileLeavesBarAtStart) {
  Open("");
  line_.length = -7;
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(line_.length, -7) << "a failed read leaves the line as it was";
  EXPECT_EQ(bar_.pos, 1);
  EXPECT_EQ(bar_.moves, 1);
}

}  // namespace
