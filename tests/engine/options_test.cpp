// The options of a run at their edges: its own short-line limit, long lines kept whole and
// hyphenated words rejoined. Input bytes, options, the exact output and the result.
#include <gtest/gtest.h>

#include <string>

#include "letters.h"
#include "reformat.h"
#include "result.h"
#include "test_files.h"

namespace {

// Converts LF-form text to CR LF by putting "\r\n" for each '\n' and copying every other byte, so
// "a\nb\n" becomes "a\r\nb\r\n". A CR already in the text is copied as well, so text already in CR
// LF form would come out with CR CR LF.
std::string Crlf(const std::string& lfText) {
  std::string out;
  for (char c : lfText) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// One row of a suite: the options the run gets, its input bytes, the expected output and the
// expected result code. The output is compared only where the code is above zero, so a failing
// row, such as the one expecting RF_LINES_TOO_LONG, carries an empty expected text. In these rows
// a code of 1 goes with an output that ends in joined text without a line end.
struct OptionCase {
  const char* name;
  ReformatOptions options;
  std::string input;
  std::string expected;  // in LF form; the output holds CR LF
  int code;
};

// gtest finds this overload for OptionCase and prints a row by its name alone, so a failure does
// not dump inputs that reach a megabyte.
void PrintTo(const OptionCase& row, std::ostream* os) {
  *os << row.name;
}

class RunOptions : public testing::TestWithParam<OptionCase> {};

// Runs one row in memory with its options and checks the code. For a code above zero it also
// checks the output, against the expected text turned into CR LF.
TEST_P(RunOptions, ProduceExactBytes) {
  const OptionCase& c = GetParam();
  RunResult r = ReformatInMemory(c.input, c.options);
  EXPECT_EQ(r.code, c.code);
  if (c.code > 0) ExpectSameOutput(r.output, Crlf(c.expected));
}

// Names each test after its row, so the names must be unique within a suite and hold only letters,
// digits and underscores, as gtest requires of parameter names.
std::string NameOf(const testing::TestParamInfo<OptionCase>& row) {
  return row.param.name;
}

// Options that differ from the defaults only in the short-line limit; through the designated
// initializer every other field keeps its default member value.
constexpr ReformatOptions Short(int limit) {
  return ReformatOptions{.shortLineLimit = limit};
}
// Each of these turns on one option and leaves the rest at their defaults, so a row that uses it
// tests that option alone.
constexpr ReformatOptions KEEP_LONG{.keepLongLines = true};
constexpr ReformatOptions JOIN_HYPHENS{.joinHyphens = true};

// Three texts built alike from different letters, so a joined result shows which line each part
// came from; the row names take them as lines of 60 characters.
const std::string A = Words(60, 'a');
const std::string B = Words(60, 'h');
const std::string C = Words(60, 'p');

// Each pair of rows stands on either side of a limit: at a limit of n, lines of n characters are
// copied as they are and lines of n+1 are joined, for n of 1, 60 and 900. The row at 49 holds both
// sides in one input. Its two lines of 49 stay and its two of 50 join, and since no line end
// follows the joined text the run gives 1.
INSTANTIATE_TEST_SUITE_P(
    ShortLineLimit, RunOptions,
    testing::Values(OptionCase{"one_character_lines_short_at_1", Short(1), "a\nb\n", "a\nb\n", 2},
                    OptionCase{"two_character_lines_join_at_1", Short(1), "ab\ncd\nef\n",
                               "ab cd ef", 1},
                    OptionCase{"49_is_the_window_limit", Short(49),
                               Words(49, 'c') + "\n" + Words(49, 'd') + "\n" + Words(50, 'e') +
                                   "\n" + Words(50, 'f') + "\n",
                               Words(49, 'c') + "\n" + Words(49, 'd') + "\n" +
                                   Joined(Words(50, 'e') + " " + Words(50, 'f')),
                               1},
                    OptionCase{"list_of_60_kept_at_60", Short(60), A + "\n" + B + "\n\n" + A + "\n",
                               A + "\n" + B + "\n\n" + A + "\n", 2},
                    OptionCase{"lines_of_61_join_at_60", Short(60),
                               Words(61, 'a') + "\n" + Words(61, 'b') + "\n\n",
                               Joined(Words(61, 'a') + " " + Words(61, 'b')) + "\n\n", 2},
                    OptionCase{"900_keeps_lines_of_900", Short(900),
                               Words(900, 'a') + "\n" + Words(900, 'b') + "\n\n",
                               Words(900, 'a') + "\n" + Words(900, 'b') + "\n\n", 2},
                    OptionCase{"901_joins_at_900", Short(900),
                               Words(901, 'a') + "\n" + Words(901, 'b') + "\n\n",
                               Joined(Words(901, 'a') + " " + Words(901, 'b')) + "\n\n", 2}),
    NameOf);

// Far past the 923 characters that the rows below still join. Without keepLongLines this line ends
// the run with RF_LINES_TOO_LONG, and with the option it is copied whole.
const std::string LONG = Words(2000, 'u');
const std::string MEGABYTE_LINE = Words(1'000'000, 'm');
// The lines found ahead go in one stretch only up to the next step of the bar, a percent of the
// input: blank lines after a case's lines make them all one step's.
const std::string BLANK_TAIL(200'000, '\n');

// With keepLongLines a line of 924 characters or more is copied as it is, on a line of its own. It
// closes the paragraph before it, and the lines after it start a new one, while a line of 923 is
// joined like any other. The kept line keeps its leading and inner spaces and tabs and loses only
// trailing ones: "  " + LONG + "  x\t y   " becomes "  " + LONG + "  x\t y". Where the input ends
// right after it, no line end is added.
INSTANTIATE_TEST_SUITE_P(
    KeepLongLines, RunOptions,
    testing::Values(
        OptionCase{"without_the_option_a_long_line_fails", ReformatOptions{},
                   LONG + "\n" + A + "\n", "", RF_LINES_TOO_LONG},
        OptionCase{"first", KEEP_LONG, LONG + "\n" + A + "\n" + B + "\n\n",
                   LONG + "\n" + Joined(A + " " + B) + "\n\n", 2},
        OptionCase{"last", KEEP_LONG, A + "\n" + B + "\n" + LONG + "\n",
                   Joined(A + " " + B) + "\n" + LONG + "\n", 2},
        OptionCase{"last_without_newline", KEEP_LONG, A + "\n\n" + LONG, A + "\n\n" + LONG, 2},
        OptionCase{"ends_a_paragraph_and_the_next_starts_after_it", KEEP_LONG,
                   A + "\n" + B + "\n" + LONG + "\n" + C + "\n" + A + "\n\n",
                   Joined(A + " " + B) + "\n" + LONG + "\n" + Joined(C + " " + A) + "\n\n", 2},
        OptionCase{"of_924_characters_inside_a_run", KEEP_LONG,
                   A + "\n" + Words(924, 'k') + "\n" + B + "\n\n",
                   A + "\n" + Words(924, 'k') + "\n" + B + "\n\n", 2},
        OptionCase{"of_923_characters_is_joined", KEEP_LONG,
                   A + "\n" + Words(923, 'k') + "\n" + B + "\n\n",
                   Joined(A + " " + Words(923, 'k') + " " + B) + "\n\n", 2},
        // The same two after lines that join with no rule between them: they go in one stretch,
        // which must stop before the long line. A CR LF line end is not a character.
        OptionCase{
            "of_924_characters_after_lines_joined_at_once", KEEP_LONG,
            A + "\n" + B + "\n" + Words(924, 'k') + "\n" + C + "\n" + A + "\n\n" + BLANK_TAIL,
            Joined(A + " " + B) + "\n" + Words(924, 'k') + "\n" + Joined(C + " " + A) + "\n\n" +
                BLANK_TAIL,
            2},
        OptionCase{"of_923_characters_after_lines_joined_at_once", KEEP_LONG,
                   Crlf(A + "\n" + B + "\n" + Words(923, 'k') + "\n" + C + "\n\n" + BLANK_TAIL),
                   Joined(A + " " + B + " " + Words(923, 'k') + " " + C) + "\n\n" + BLANK_TAIL, 2},
        OptionCase{"inside_a_short_block_after_a_paragraph", KEEP_LONG,
                   A + "\none  two\n" + LONG + "\nthree  four\nfive\n",
                   A + "\none two\n" + LONG + "\nthree  four\nfive\n", 2},
        OptionCase{"keeps_its_inner_spaces_and_loses_trailing_ones", KEEP_LONG,
                   "  " + LONG + "  x\t y   \n", "  " + LONG + "  x\t y\n", 2},
        OptionCase{"of_a_megabyte_goes_out_whole", KEEP_LONG, MEGABYTE_LINE + "\r\nend\r\n",
                   MEGABYTE_LINE + "\nend\n", 2}),
    NameOf);

// A kept line is one line, whatever pieces it is read in: its trailing spaces go even where
// they end a piece before the last, and a NUL hides the rest of the whole line, its newline
// included, as on every line.
const std::string X1022 = std::string(1022, 'x');
// With a first piece of 1023 characters, as the rows on X1022 and one space imply, Y925 is long
// yet lies in one piece. Y1000 puts a NUL inside the first piece and Y1030 puts one past its end.
// The runs of 1100 and 2100 spaces cross one and two piece ends.
const std::string Y925 = std::string(925, 'y');
const std::string Y1000 = std::string(1000, 'y');
const std::string Y1030 = std::string(1030, 'y');
const std::string SPACES_1100(1100, ' ');
const std::string SPACES_2100(2100, ' ');
// Keeps long lines and, with a limit of 1, makes every line of two or more characters long. The
// lines after the kept one therefore join: "ab  c" and "de" become "ab c de", and with the input
// ending inside that paragraph the run gives 1.
constexpr ReformatOptions KEEP_LONG_SHORT_1{.shortLineLimit = 1, .keepLongLines = true};

// In hides_the_pieces_after_a_nul everything from the NUL on is hidden, the 1015 further letters
// and "zz  w" with its newline, so the output is Y1030 alone with no line end. With the newline
// hidden, the next line goes on the same output line, as Y1000 then "ab". A space that ends the
// first piece stays when a NUL starts the second, giving X1022 + " ab".
INSTANTIATE_TEST_SUITE_P(
    KeptLineInPieces, RunOptions,
    testing::Values(
        OptionCase{"loses_a_space_that_ends_the_first_piece", KEEP_LONG, X1022 + " \nb\n",
                   X1022 + "\nb\n", 2},
        OptionCase{"loses_a_space_that_ends_the_first_piece_before_cr_lf", KEEP_LONG,
                   X1022 + " \r\nb\r\n", X1022 + "\nb\n", 2},
        OptionCase{"of_spaces_only_becomes_an_empty_line", KEEP_LONG, SPACES_1100 + "\nab\n",
                   "\nab\n", 2},
        OptionCase{"loses_spaces_through_a_piece_of_spaces_only", KEEP_LONG,
                   "x" + SPACES_2100 + "\n" + A + "\n", "x\n" + A + "\n", 2},
        OptionCase{"keeps_spaces_through_a_piece_of_spaces_only_before_text", KEEP_LONG,
                   "x" + SPACES_2100 + "y  \n" + A + "\n", "x" + SPACES_2100 + "y\n" + A + "\n", 2},
        OptionCase{"at_the_end_without_newline_keeps_its_spaces", KEEP_LONG,
                   A + "\n\n" + X1022 + SPACES_1100, A + "\n\n" + X1022 + SPACES_1100, 2},
        OptionCase{"hides_the_pieces_after_a_nul", KEEP_LONG,
                   Y1030 + std::string(1, '\0') + std::string(1015, 'y') + "zz  w\n", Y1030, 2},
        OptionCase{"hides_the_pieces_after_a_nul_in_its_first_piece", KEEP_LONG,
                   Y1000 + std::string(1, '\0') + std::string(3000, 'y') + "\nab\n", Y1000 + "ab\n",
                   2},
        OptionCase{"keeps_the_spaces_before_a_nul_at_a_piece_start", KEEP_LONG,
                   X1022 + " " + std::string(1, '\0') + "zz\nab\n", X1022 + " ab\n", 2},
        OptionCase{"with_a_nul_is_followed_by_lines_reformatted_as_usual", KEEP_LONG_SHORT_1,
                   Y925 + std::string(1, '\0') + "\nab  c\nde\n", Y925 + "ab c de", 1},
        OptionCase{"with_a_nul_in_pieces_is_followed_by_lines_reformatted_as_usual",
                   KEEP_LONG_SHORT_1,
                   Y1030 + std::string(1, '\0') + std::string(1500, 'y') + "\nab  c\nde\n",
                   Y1030 + "ab c de", 1}),
    NameOf);

// HEAD + "hyph-" and "enated" + TAIL are both long enough to be joined by default, with the hyphen
// at the end of the first line and the rest of the word at the start of the second.
const std::string HEAD = Words(55, 'a') + " ";
const std::string TAIL = " " + Words(55, 'h');

// The rows drop a line-end hyphen and the line end only when the option is on and the lines join
// as a paragraph. A letter must come before the hyphen and a lower-case letter of any script must
// start the next line. Trailing spaces and CR LF in between do not matter, and a word may go on
// over several lines. Elsewhere the hyphen stays and the lines join with a space: before upper
// case, a digit, punctuation or a letter without case; after a digit, a second hyphen or a stray
// byte; at the input's end; across a line of tabs.
INSTANTIATE_TEST_SUITE_P(
    JoinHyphens, RunOptions,
    testing::Values(
        OptionCase{"without_the_option_the_hyphen_stays", ReformatOptions{},
                   HEAD + "hyph-\nenated" + TAIL + "\n\n", HEAD + "hyph- enated" + TAIL + "\n\n",
                   2},
        OptionCase{"rejoins_a_word", JOIN_HYPHENS, HEAD + "hyph-\nenated" + TAIL + "\n\n",
                   HEAD + "hyphenated" + TAIL + "\n\n", 2},
        OptionCase{"across_cr_lf_and_trailing_spaces", JOIN_HYPHENS,
                   HEAD + "hyph-  \r\nenated" + TAIL + "\r\n\r\n",
                   HEAD + "hyphenated" + TAIL + "\n\n", 2},
        // Lines found together go on in one stretch, which must stop at each hyphen.
        OptionCase{
            "in_lines_joined_at_once", JOIN_HYPHENS,
            Crlf(HEAD + "x\n" + HEAD + "x\n" + HEAD + "ab-  \ncd" + TAIL + "\n" + HEAD + "ef-\ngh" +
                 TAIL + "\n\n" + BLANK_TAIL),
            Joined(HEAD + "x " + HEAD + "x " + HEAD + "abcd" + TAIL + " " + HEAD + "efgh" + TAIL) +
                "\n\n" + BLANK_TAIL,
            2},
        OptionCase{"through_several_lines", JOIN_HYPHENS,
                   HEAD + "x\n" + HEAD + "ab-\ncd-\nef" + TAIL + "\n\n",
                   HEAD + "x " + HEAD + "abcdef" + TAIL + "\n\n", 2},
        OptionCase{"letters_beyond_ascii", JOIN_HYPHENS,
                   HEAD + "\xD0\xB6\xD0\xB8-\n\xD0\xB7\xD0\xBD\xD1\x8C" + TAIL + "\n" + HEAD +
                       "caf\xC3\xA9-\n\xC3\xA9t\xC3\xA9" + TAIL + "\n\n",
                   HEAD + "\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C" + TAIL + " " + HEAD +
                       "caf\xC3\xA9\xC3\xA9t\xC3\xA9" + TAIL + "\n\n",
                   2},
        OptionCase{
            "before_upper_case", JOIN_HYPHENS,
            HEAD + "well-\nKnown" + TAIL + "\n" + HEAD + "\xD0\xB6-\n\xD0\x96" + TAIL + "\n\n",
            HEAD + "well- Known" + TAIL + " " + HEAD + "\xD0\xB6- \xD0\x96" + TAIL + "\n\n", 2},
        OptionCase{"before_a_digit_or_punctuation_or_a_letter_without_case", JOIN_HYPHENS,
                   HEAD + "page-\n9" + TAIL + "\n" + HEAD + "so-\n(and" + TAIL + "\n" + HEAD +
                       "ka-\n\xE6\x97\xA5" + TAIL + "\n\n",
                   HEAD + "page- 9" + TAIL + " " + HEAD + "so- (and" + TAIL + " " + HEAD +
                       "ka- \xE6\x97\xA5" + TAIL + "\n\n",
                   2},
        OptionCase{"after_a_non_letter", JOIN_HYPHENS,
                   HEAD + "2-\nway" + TAIL + "\n" + HEAD + "so--\nand" + TAIL + "\n" + HEAD +
                       "bad\xC3-\nbyte" + TAIL + "\n\n",
                   HEAD + "2- way" + TAIL + " " + HEAD + "so-- and" + TAIL + " " + HEAD +
                       "bad\xC3- byte" + TAIL + "\n\n",
                   2},
        OptionCase{"at_the_end_of_the_input", JOIN_HYPHENS, HEAD + "\n" + HEAD + "hyph-",
                   Joined(HEAD + " " + HEAD) + " hyph-", 1},
        OptionCase{"not_across_a_line_of_tabs", JOIN_HYPHENS,
                   HEAD + "x\n" + HEAD + "hyph-\n\t\nenated" + TAIL + "\n\n",
                   HEAD + "x " + HEAD + "hyph- enated" + TAIL + "\n\n", 2},
        OptionCase{"not_outside_a_paragraph", JOIN_HYPHENS, "a list-\nitem\n", "a list-\nitem\n",
                   2}),
    NameOf);

// Unicode's classes, where the C library's differ: its "alpha" takes digits of other scripts,
// letter-like numbers and vowel marks, its "lower" modifier and title-case letters.
TEST(Letters, FollowUnicodesCategories) {
  // One code point and whether IsLetter and IsLowerCaseLetter must hold for it; in every row lower
  // is true only where letter is true.
  struct Row {
    char32_t c;
    bool letter;
    bool lower;
  };
  // Besides letters in both cases from three scripts, the rows cover the kinds the comment above
  // names, each with the answers given here. A letter without case such as U+65E5 is a letter but
  // not lower-case. NOT_A_CHARACTER, what the decoders give for bad bytes, is neither.
  const Row rows[] = {
      {U'a', true, true},
      {U'Z', true, false},
      {U'9', false, false},
      {U'-', false, false},
      {U'\u00E9', true, true},
      {U'\u00C9', true, false},
      {U'\u00DF', true, true},
      {U'\u0436', true, true},
      {U'\u0416', true, false},
      {U'\u65E5', true, false},
      {U'\U0001D41A', true, true},
      {U'\u0663', false, false},
      {U'\u216B', false, false},
      {U'\u01C5', true, false},
      {U'\u02B0', true, false},
      {U'\u07A9', false, false},
      {NOT_A_CHARACTER, false, false},
  };
  // The trace labels any failure with the row's code point as a number. Both functions are checked
  // for every row, so one wrong answer does not hide the other.
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<uint32_t>(row.c));
    EXPECT_EQ(IsLetter(row.c), row.letter);
    EXPECT_EQ(IsLowerCaseLetter(row.c), row.lower);
  }
}

TEST(Letters, DecodeOnlyWellFormedSequences) {
  struct Row {
    std::string bytes;
    char32_t first;  // of the bytes
    char32_t last;   // that ends them
  };
  // After the four well-formed rows come a lone lead byte, a lone continuation byte, overlong
  // forms of two and three bytes, a surrogate, a sequence past U+10FFFF and one led by F5, each
  // NOT_A_CHARACTER both ways. The last two rows start well-formed but end in continuation bytes
  // that belong to no lead, so only their first character decodes.
  const Row rows[] = {
      {"a", U'a', U'a'},
      {"x\xC3\xA9", U'x', U'\u00E9'},
      {"\xE6\x97\xA5", U'\u65E5', U'\u65E5'},
      {"\xF0\x9D\x90\x9A", U'\U0001D41A', U'\U0001D41A'},
      {"\xC3", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xA9", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xC0\x80", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xE0\x80\x80", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xED\xA0\x80", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xF4\x90\x80\x80", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xF5\x80\x80\x80", NOT_A_CHARACTER, NOT_A_CHARACTER},
      {"\xC3\xA9\xA9", U'\u00E9', NOT_A_CHARACTER},
      {"\xD0\xB6\x80\x80\x80", U'\u0436', NOT_A_CHARACTER},
  };
  // The bytes go in as pointer and size, so a row may hold any byte and needs no terminator.
  // PrintToString puts the row's bytes, escaped, in the trace.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.bytes));
    EXPECT_EQ(FirstCharacter(row.bytes.data(), row.bytes.size()), row.first);
    EXPECT_EQ(LastCharacter(row.bytes.data(), row.bytes.size()), row.last);
  }
}

}  // namespace
