// The reformatting rules as a table: input bytes, the exact bytes of the output file, result.
// Long lines are made of words so that their joined form is easy to state.
#include "reformat.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "result.h"
#include "test_files.h"

namespace {

// Lines long enough to join under the default rules, each built from a letter of its own so that a
// joined result shows where each part came from.
const std::string L1 = Words(56, 'a');
const std::string L2 = Words(56, 'h');
const std::string L3 = Words(53, 'p');
const std::string L4 = Words(60, 'w');

// Puts "\r\n" for each '\n' and copies every other byte, CR included, to give the CR LF form the
// default output holds.
std::string Crlf(const std::string& lfText) {
  std::string out;
  for (char c : lfText) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Expected form of lines run together: each line is followed by one space before the whole goes to
// Joined. So J({"a", "b"}) passes "a b ", and J({x}) passes x and a space.
std::string J(std::initializer_list<std::string> lines) {
  std::string all;
  for (const auto& line : lines) all += line + " ";
  return Joined(all);
}

// A row for the default options. Unlike the option rows, its output is compared whatever the code,
// so a failing row's empty expected text states that the in-memory run leaves no output.
struct Case {
  const char* name;
  std::string input;
  std::string expected;  // in LF form; the file holds CR LF
  int code;
};

void PrintTo(const Case& row, std::ostream* os) {
  *os << row.name;
}

class ReformatRules : public testing::TestWithParam<Case> {};

// Runs with the default options only and compares the whole output byte for byte with the CR LF
// form of the expected text.
TEST_P(ReformatRules, ProducesExactBytes) {
  const Case& c = GetParam();
  RunResult r = ReformatInMemory(c.input);
  EXPECT_EQ(r.code, c.code);
  EXPECT_EQ(r.output, Crlf(c.expected));
}

// Lines at the edges the Thresholds rows test: two lines of 49 stay, lines of 50 and 51 join, and
// 923 is the longest line accepted.
const std::string LINE_49 = Words(49, 'c');
const std::string LINE_50 = Words(50, 'd');
const std::string LINE_51 = Words(51, 'e');
const std::string LINE_923 = Words(923, 'f');
// The 1023rd character falls inside "abcdefgh", so the line's first piece ends in "ab".
const std::string LINE_1500 = Words(1020, 'g') + " abcdefgh " + Words(470, 'k');
// A paragraph of lines of 1022 characters, each ending in a word of 1020 letters of 4 bytes,
// the longest a line can hold, and long enough that the output is written out inside it: the
// word pending at that moment is kept aside whole.
const std::string WORD_4080 = [] {
  std::string word;
  for (int i = 0; i < 1020; ++i) word += "\xF0\x9F\x98\x80";
  return word;
}();
// Twelve lines of 2 + 4080 + 1 bytes, 48996 bytes in all, joined by the row as one paragraph with
// L1.
const std::string LONG_WORD_LINES = [] {
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += "x " + WORD_4080 + "\n";
  return lines;
}();

// Lines of a run join into one paragraph, which an empty line, a line of spaces, an indented line
// or the input's end closes. A short line joins as the run's last, and a paragraph's first line
// loses its indent. In respaces_short_block_after_long_line the two short lines after L1 lose
// indent and doubled spaces while the third keeps them. Tabs, VT and FF between words become one
// space. High bytes and words longer than 63 characters pass whole, and a tab line is emptied only
// before a paragraph.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, ReformatRules,
    testing::Values(
        Case{"joins_three_long_lines", L1 + "\n" + L2 + "\n" + L3 + "\n\n",
             J({L1, L2, L3}) + "\n\n", 2},
        Case{"run_at_end_of_input_has_no_line_end", L1 + "\n" + L2 + "\n" + L3 + "\n",
             J({L1, L2, L3}), 1},
        Case{"keeps_list_of_short_lines", "apples\n  pears  and   plums   \n\tcherries \n\nend\n",
             "apples\n  pears  and   plums\n\tcherries\n\nend\n", 2},
        Case{"respaces_short_block_after_long_line", L1 + "\none two\n  three  four\nfive  six\n",
             J({L1}) + "\none two\nthree four\nfive  six\n", 2},
        Case{"run_ends_at_indented_line", L1 + "\n" + L2 + "\nshort one\n   indented  line\nlast\n",
             J({L1, L2, "short one"}) + "\n   indented  line\nlast\n", 2},
        Case{"drops_indent_of_first_line", "     " + L1 + "\n" + L2 + "\n" + L3 + "\n\n",
             J({L1, L2, L3}) + "\n\n", 2},
        Case{"indented_lines_start_paragraphs",
             "     " + L1 + "\n" + L2 + "\n     " + L3 + "\n" + L4 + "\n\n",
             J({L1, L2}) + "\n" + J({L3, L4}) + "\n\n", 2},
        Case{"hanging_indent_joins_nothing", L1 + "\n   " + L2 + "\n   " + L3 + "\n   " + L4 + "\n",
             J({L1}) + "\n" + J({L2}) + "\n" + J({L3}) + "\n   " + L4 + "\n", 2},
        Case{"indented_title_alone_then_paragraph", "   The  Title\n" + L1 + "\n" + L2 + "\n\n",
             "The Title\n" + J({L1, L2}) + "\n\n", 2},
        Case{"short_block_ends_at_empty_line", L1 + "\n  a  b\n  c  d\n\n  e  f\n  g  h\n",
             J({L1}) + "\na b\nc d\n\n  e  f\n  g  h\n", 2},
        Case{"long_line_then_short_line_at_end", L1 + "\nend\n", J({L1}) + "\nend\n", 2},
        Case{"tab_line_before_paragraph", "\t\t\n" + L1 + "\n" + L2 + "\n\n",
             "\n" + J({L1, L2}) + "\n\n", 2},
        Case{"tab_line_before_short_line", "\t\t\nshort\n", "\t\t\nshort\n", 2},
        Case{"keeps_empty_lines", "\n\n\nshort\n\n\n", "\n\n\nshort\n\n\n", 2},
        Case{"line_of_spaces_ends_a_run", L1 + "\n" + L2 + "\n    \n" + L3 + "\n\n",
             J({L1, L2}) + "\n\n" + J({L3}) + "\n\n", 2},
        Case{"line_of_spaces_outside_run_is_empty", "a\n   \nb\n", "a\n\nb\n", 2},
        Case{"words_of_high_bytes_stay_whole",
             L1 + "\ncaf\xE9 \xFC\xFC\xFC" + std::string(50, '\xA0') + "\n\n",
             J({L1, "caf\xE9 \xFC\xFC\xFC" + std::string(50, '\xA0')}) + "\n\n", 2},
        Case{"vt_ff_and_tab_separate_words", L1 + "\nx\vy\fz\tw " + Words(50) + "\n\n",
             J({L1, "x y z w " + Words(50)}) + "\n\n", 2},
        Case{"words_of_4080_bytes_pass_whole", L1 + "\n" + LONG_WORD_LINES + "\n",
             J({L1, LONG_WORD_LINES}) + "\n\n", 2},
        Case{"word_longer_than_63_passes_whole",
             std::string(70, 'q') + " " + Words(20) + "\n" + std::string(100, 'r') + "\n\n",
             std::string(70, 'q') + " " + Words(20) + " " + std::string(100, 'r') + "\n\n", 2}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Lines of 49 stay, lines of 50 join, and an unterminated last line counts 50 as short and 51 as
// long. Trailing spaces do not count. A line of 924 fails the run unless it is the last, then it
// is copied. LINE_1500 alone fails. As a run's second line it is joined in pieces, with a space
// where the first piece ends, so "abcdefgh" comes out as "ab cdefgh". A line of 1023 fills a
// piece, and its newline then gives an empty line.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ReformatRules,
    testing::Values(
        Case{"two_lines_of_49_stay", LINE_49 + "\n" + LINE_49 + "\n",
             LINE_49 + "\n" + LINE_49 + "\n", 2},
        Case{"two_lines_of_50_join", LINE_50 + "\n" + LINE_50 + "\n", J({LINE_50, LINE_50}), 1},
        Case{"lines_of_51_join", LINE_51 + "\n" + LINE_51 + "\n\n", J({LINE_51, LINE_51}) + "\n\n",
             2},
        Case{"line_of_49_then_50", LINE_49 + "\n" + LINE_50 + "\nx\n",
             J({LINE_49}) + "\n" + LINE_50 + "\nx\n", 2},
        Case{"unterminated_50_is_short", L1 + "\n" + Words(50), J({L1}) + "\n" + Words(50), 2},
        Case{"unterminated_51_is_long", L1 + "\n" + Words(51), J({L1, Words(51)}), 1},
        Case{"trailing_spaces_do_not_count", LINE_49 + "     \nab\n", LINE_49 + "\nab\n", 2},
        Case{"line_of_923_accepted", LINE_923 + "\nend\n", J({LINE_923}) + "\nend\n", 2},
        Case{"line_of_924_too_long", Words(924) + "\nend\n", "", -3},
        Case{"line_of_925_too_long", Words(925) + "\nend\n", "", -3},
        Case{"line_of_924_last_is_copied", "ab\n" + Words(924) + "\n", "ab\n" + Words(924) + "\n",
             2},
        Case{"long_line_too_long_in_pieces", LINE_1500 + "\nend\n", "", -3},
        Case{"long_line_joined_as_second_line_of_run", L1 + "\n" + LINE_1500 + "\n\n",
             J({L1, LINE_1500.substr(0, 1023), LINE_1500.substr(1023)}) + "\n\n", 2},
        Case{"line_of_1023_then_newline_as_pieces", L1 + "\n" + Words(1023) + "\n" + L2 + "\n",
             J({L1, Words(1023)}) + "\n\n" + L2 + "\n", 2}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// CR bytes vanish wherever they are, and Ctrl-Z ends the input, so nothing before it gives
// RF_EMPTY_INPUT. A NUL hides the rest of its line with the newline, so "ab\0cd\nef\n" gives
// "abef\n", and 3000 NULs give only empty pieces. In cr_after_nul_does_not_count_toward_piece, "x"
// and 1021 NULs make 1022 characters. If the three CRs counted, the piece would be full, but
// instead "y" stays hidden with the rest of that line.
INSTANTIATE_TEST_SUITE_P(
    TextMode, ReformatRules,
    testing::Values(Case{"crlf_reads_as_lf", "one\r\ntwo\r\n" + L1 + "\r\n" + L2 + "\r\n\r\n",
                         "one\n" + J({"two"}) + "\n" + J({L1, L2}) + "\n\n", 2},
                    Case{"cr_inside_line_vanishes", "ab\rcd\nef\n", "abcd\nef\n", 2},
                    Case{"ctrl_z_ends_input", "one\r\ntwo\r\n\x1Athree\r\n", "one\ntwo\n", 2},
                    Case{"input_starting_with_ctrl_z",
                         "\x1A"
                         "text\n",
                         "", RF_EMPTY_INPUT},
                    Case{"empty_input", "", "", RF_EMPTY_INPUT},
                    Case{"only_crs_are_empty", "\r\r\r", "", RF_EMPTY_INPUT},
                    Case{"nul_cuts_line_and_its_newline", std::string("ab\0cd\nef\n", 9), "abef\n",
                         2},
                    Case{"nul_line_before_text", std::string(10, '\0') + "\nnext\n", "next\n", 2},
                    Case{"binary_zeros_come_in_empty_pieces",
                         std::string(3000, '\0') + "\r\ntail\n", "tail\n", 2},
                    Case{"cr_after_nul_does_not_count_toward_piece",
                         "x" + std::string(1021, '\0') + "\r\r\ry\nz\n", "x\nz\n", 2},
                    Case{"unterminated_last_line_after_run", L1 + "\n" + L2 + "\n" + L3,
                         J({L1, L2}) + "\n" + L3, 2},
                    Case{"unterminated_second_line_joins", L1 + "\n" + L2, J({L1, L2}), 1},
                    Case{"unterminated_short_line_keeps_spaces", "a\nb  ", "a\nb  ", 2},
                    Case{"single_line_without_newline", "lonely", "lonely", 2}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// The thresholds again, the lines' letters now units of several bytes: each of them one
// character (a letter of 2, 3 or 4 bytes, a byte of 8-bit text) or several (a malformed
// sequence, each byte a character).
struct Unit {
  // A unit that the lines are built from, named for the kind of bytes it holds.
  const char* name;
  std::string bytes;
  // How many characters the rules count for these bytes: one for a well-formed sequence or a lone
  // byte, and one for each byte of a malformed sequence of two or more bytes.
  int characters;
};

// Prints a unit by its name, so a failure does not show raw bytes.
void PrintTo(const Unit& unit, std::ostream* os) {
  *os << unit.name;
}

// Words of units, single-spaced, of exactly length characters; a unit that does not fit in a
// word's end is made up with ASCII letters.
std::string WordsOf(const Unit& unit, int length) {
  std::string text;
  int characters = 0;
  // Words of four units each. With a unit of three characters and a length of 7, two units make 6,
  // the third would pass 7, so an 'x' ends the text at 7. With a one-character unit and a length
  // of 6, four units, a space and a fifth unit make 6.
  for (int inWord = 0; characters < length;) {
    // A space goes in only where at least two more characters are wanted, so the text never ends
    // in a space.
    if (inWord == 4 && characters + 1 < length) {
      text += ' ';
      ++characters;
      inWord = 0;
    } else if (characters + unit.characters <= length) {
      text += unit.bytes;
      characters += unit.characters;
      ++inWord;
    } else {
      // The unit no longer fits, so an 'x' pads the word, leaving inWord unchanged, until the
      // length is reached.
      text += 'x';
      ++characters;
    }
  }
  return text;
}

class CharacterThresholds : public testing::TestWithParam<Unit> {};

// The byte-length rows repeated with each unit, so that the edges at 49/50, 923/924, 1022 and 1023
// are counted in characters and not in bytes.
TEST_P(CharacterThresholds, LengthsCountCharacters) {
  const Unit& unit = GetParam();
  const std::string line49 = WordsOf(unit, 49), line50 = WordsOf(unit, 50);
  EXPECT_EQ(ReformatInMemory(line49 + "\n" + line49 + "\n").output,
            Crlf(line49 + "\n" + line49 + "\n"))
      << "two lines of 49 characters stay";
  EXPECT_EQ(ReformatInMemory(line50 + "\n" + line50 + "\n\n").output,
            Crlf(J({line50, line50}) + "\n\n"))
      << "two lines of 50 characters join";

  const std::string line923 = WordsOf(unit, 923);
  EXPECT_EQ(ReformatInMemory(line923 + "\nend\n").output, Crlf(J({line923}) + "\nend\n"))
      << "a line of 923 characters is accepted";
  // Only the code is checked here, since a failing run's output is not at issue.
  EXPECT_EQ(ReformatInMemory(WordsOf(unit, 924) + "\nend\n").code, RF_LINES_TOO_LONG)
      << "a line of 924 characters is too long";

  // A line of 1023 characters fills a piece, so that its newline comes alone: an empty line.
  const std::string line1023 = WordsOf(unit, 1023);
  EXPECT_EQ(ReformatInMemory(L1 + "\n" + line1023 + "\n" + L2 + "\n").output,
            Crlf(J({L1, line1023}) + "\n\n" + L2 + "\n"))
      << "a line of 1023 characters in a paragraph";
  const std::string line1022 = WordsOf(unit, 1022);
  // The 1022 characters and the newline fit one piece, so no empty line appears and L2 joins the
  // same paragraph.
  EXPECT_EQ(ReformatInMemory(L1 + "\n" + line1022 + "\n" + L2 + "\n\n").output,
            Crlf(J({L1, line1022, L2}) + "\n\n"))
      << "a line of 1022 characters in a paragraph";
}

// The lone lead and the 8-bit byte count one character, while the overlong forms, the surrogate,
// the sequence past U+10FFFF and the unfinished sequence count one for each byte.
INSTANTIATE_TEST_SUITE_P(
    Units, CharacterThresholds,
    testing::Values(
        Unit{"letter_of_2_bytes", "\xD0\xB6", 1}, Unit{"letter_of_3_bytes", "\xE6\x97\xA5", 1},
        Unit{"letter_of_4_bytes", "\xF0\x9F\x98\x80", 1}, Unit{"byte_of_8_bit_text", "\xE9", 1},
        Unit{"lone_lead", "\xD0", 1}, Unit{"overlong_of_2", "\xC0\x80", 2},
        Unit{"overlong_of_3", "\xE0\x80\x80", 3}, Unit{"overlong_of_4", "\xF0\x80\x80\x80", 4},
        Unit{"surrogate", "\xED\xA0\x80", 3}, Unit{"beyond_u10ffff", "\xF4\x90\x80\x80", 4},
        Unit{"unfinished_sequence", "\xE6\x97", 2}),
    [](const testing::TestParamInfo<Unit>& row) { return std::string(row.param.name); });

// A row of unixLineEnds runs; its expected text is already in the LF form the option writes, so it
// is compared as it stands.
struct UnixCase {
  const char* name;
  std::string input;
  std::string expected;
};

void PrintTo(const UnixCase& row, std::ostream* os) {
  *os << row.name;
}

class UnixLineEnds : public testing::TestWithParam<UnixCase> {};

TEST_P(UnixLineEnds, EveryLineEndsInOneLf) {
  const UnixCase& c = GetParam();
  // Only the output is checked, byte for byte and with no Crlf, since the code of these rows is
  // not at issue.
  EXPECT_EQ(ReformatInMemory(c.input, ReformatOptions{.unixLineEnds = true}).output, c.expected);
}

// With the option every line ends in exactly one LF, even where the default gives none. An
// unterminated last line and a paragraph at the input's end get "\n". "a\0b\n" gives "a\n", though
// the NUL hides the newline. Empty input stays empty.
INSTANTIATE_TEST_SUITE_P(
    Outputs, UnixLineEnds,
    testing::Values(UnixCase{"short_lines", "a\r\nb\n\n", "a\nb\n\n"},
                    UnixCase{"unterminated_last_line_gets_its_end", "a\nb", "a\nb\n"},
                    UnixCase{"paragraph_at_the_end_gets_its_end", L1 + "\n" + L2,
                             J({L1, L2}) + "\n"},
                    UnixCase{"line_cut_by_nul_gets_its_end", std::string("a\0b\n", 4), "a\n"},
                    UnixCase{"empty_input_stays_empty", "", ""},
                    UnixCase{"only_an_empty_line", "\n", "\n"}),
    [](const testing::TestParamInfo<UnixCase>& row) { return std::string(row.param.name); });

// The bar takes every step from 1 to 100, once and in order, also while the lines of long
// paragraphs are joined many at a time.
TEST(ReformatProgress, BarTakesEveryStepThroughLongParagraphs) {
  // A bar that records every percent it is set to, in order.
  struct Steps : ProgressBar {
    void SetPos(int percent) override { seen.push_back(percent); }
    std::vector<int> seen;
  };
  // 600 lines whose lengths cycle from 55 to 74 characters, all long enough to join, with an empty
  // line after every 150th, so four paragraphs of 150 lines each.
  std::string text;
  for (int i = 0; i < 600; ++i) {
    text += Words(55 + i % 20, static_cast<char>('a' + i % 26)) + (i % 150 == 149 ? "\n\n" : "\n");
  }
  const int in = MemoryFile(text);
  const int out = MemoryFile("");
  Steps bar;
  // A run on file descriptors, so that the bar moves as the input is read, unlike the in-memory
  // runs above.
  const int code = ReformatFile(&bar, FileEnd::Descriptor(in), FileEnd::Descriptor(out));
  close(in);
  close(out);
  // A failing run stops the test here, before its steps are compared.
  ASSERT_GT(code, 0);
  std::vector<int> expected;
  for (int percent = 1; percent <= 100; ++percent) expected.push_back(percent);
  // Compared as a whole vector, so a repeated, skipped or out-of-order step fails the test.
  EXPECT_EQ(bar.seen, expected);
}

}  // namespace
