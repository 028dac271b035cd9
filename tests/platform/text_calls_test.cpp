// Tests of the calls without windows: AnsiUpper and UTF-8 sequences, lstrcpy, the command
// line, dialog units and the window-class registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "command_line.h"
#include "dialog_units.h"
#include "utf8.h"
#include "win_kernel.h"
#include "win_user.h"
#include "window_class.h"

namespace {

// One case of AnsiUpper: the UTF-8 text and the bytes it must turn into.
struct UpperRow {
  const char* Name;
  std::string Text;
  std::string Upper;
};

class AnsiUpperCase : public testing::TestWithParam<UpperRow> {};

TEST_P(AnsiUpperCase, upper_cases_in_place) {
  std::string text = GetParam().Text;
  LPSTR result = AnsiUpper(text.data());
  // AnsiUpper changes the buffer in place and returns the pointer it was given.
  EXPECT_EQ(result, text.data());
  EXPECT_EQ(text, GetParam().Upper);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Utf8, AnsiUpperCase,
    testing::Values(UpperRow{"ascii_letters", "readme.txt", "README.TXT"},
                    UpperRow{"keeps_other_ascii", "d:\\a_b-1 *.*", "D:\\A_B-1 *.*"},
                    UpperRow{"latin_letters", "caf\u00E9 \u00FF\u00F6", "CAF\u00C9 \u0178\u00D6"},
                    UpperRow{"cyrillic", "\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt",
                             "\u0417\u0410\u041C\u0415\u0422\u041A\u0418.TXT"},
                    UpperRow{"greek_with_final_sigma_kept", "\u03BB\u03CC\u03B3\u03BF\u03C2",
                             "\u039B\u038C\u0393\u039F\u03C2"},
                    UpperRow{"cjk_has_no_case", "\u65E5\u672C.txt", "\u65E5\u672C.TXT"},
                    UpperRow{"four_byte_letter", "\U00010428", "\U00010400"},
                    UpperRow{"sharp_s_stays", "stra\u00DFe", "STRA\u00DFE"},
                    // Their capitals lower to another letter: I, S, and the middle sigma.
                    UpperRow{"letters_without_a_one_to_one_capital_stay", "\u0131\u017F\u00B5",
                             "\u0131\u017F\u00B5"},
                    UpperRow{"longer_capital_stays", "\u0250x", "\u0250X"},
                    UpperRow{"capitals_stay", "\u00C9Z\u0416", "\u00C9Z\u0416"},
                    // Latin-1 bytes are no UTF-8: they stay, and so the name still opens.
                    UpperRow{"stray_latin1_byte_stays", "caf\xE9.txt", "CAF\xE9.TXT"},
                    UpperRow{"stray_byte_before_a_sequence", "\xE9\u00E9", "\xE9\u00C9"},
                    UpperRow{"cut_sequence_at_the_end", "a\xC3", "A\xC3"},
                    UpperRow{"overlong_form_stays", "\xC1\xA9" "a", "\xC1\xA9" "A"},
                    UpperRow{"encoded_surrogate_stays", "\xED\xA0\x80z", "\xED\xA0\x80Z"},
                    UpperRow{"past_u10ffff_stays", "\xF4\x90\x80\x80q", "\xF4\x90\x80\x80Q"},
                    UpperRow{"empty", "", ""}),
    [](const testing::TestParamInfo<UpperRow>& row) { return std::string(row.param.Name); });
// clang-format on

std::string EncodeCodePoint(char32_t codePoint) {
  unsigned char bytes[4];
  // The string takes only as many bytes as utf8::Encode reports writing, from one to four.
  return std::string(reinterpret_cast<const char*>(bytes), utf8::Encode(codePoint, bytes));
}

// Over every code point: the capital has the letter's length and is well-formed, and no two
// letters share one, so a name upper-cased still tells which name it was.
TEST(AnsiUpperAllCodePoints, keeps_length_and_form_and_is_one_to_one) {
  // Maps each capital's bytes to the first code point that produced it, so a second producer is
  // reported together with the first.
  std::map<std::string, std::uint32_t> letterOfCapital;
  for (std::uint32_t codePoint = 1; codePoint < 0x110000; ++codePoint) {
    // Surrogates are skipped because they have no well-formed UTF-8 form; the
    // encoded_surrogate_stays row covers their bytes.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    std::string text = EncodeCodePoint(codePoint);
    std::string upper = text;
    AnsiUpper(upper.data());
    // ASSERT stops the test at the first bad code point rather than reporting every one of the
    // million or so that follow.
    ASSERT_EQ(upper.size(), text.size()) << std::hex << codePoint;
    ASSERT_EQ(
        utf8::SequenceLength(reinterpret_cast<const unsigned char*>(upper.data()), upper.size()),
        upper.size())
        << std::hex << codePoint;
    // Letters that AnsiUpper leaves unchanged stay out of the map, so the count below counts real
    // case changes only.
    if (upper == text) continue;
    // emplace fails on a capital that is already present; entry then points at the earlier letter.
    auto [entry, inserted] = letterOfCapital.emplace(upper, codePoint);
    EXPECT_TRUE(inserted) << std::hex << "U+" << codePoint << " and U+" << entry->second
                          << " share a capital";
  }
  EXPECT_GT(letterOfCapital.size(), 1000u) << "letters of many scripts are upper-cased";
}

struct SequenceRow {
  const char* Name;
  std::string Bytes;
  std::size_t Length;  // of the sequence at the start; 0 for a stray byte
};

class Utf8Sequence : public testing::TestWithParam<SequenceRow> {};

// Only the sequence at the start is measured: "a\xC3" gives 1 from its 'a', and "\xE6" "a\xA5"
// gives 0 because 'a' cannot continue a sequence.
TEST_P(Utf8Sequence, is_well_formed_only_within_bounds) {
  const std::string& bytes = GetParam().Bytes;
  EXPECT_EQ(
      utf8::SequenceLength(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
      GetParam().Length);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bounds, Utf8Sequence,
    testing::Values(SequenceRow{"ascii", "a\xC3", 1},
                    SequenceRow{"continuation_alone", "\x80", 0},
                    SequenceRow{"overlong_two_bytes", "\xC1\xBF", 0},
                    SequenceRow{"smallest_two_bytes", "\xC2\x80", 2},
                    SequenceRow{"overlong_three_bytes", "\xE0\x9F\xBF", 0},
                    SequenceRow{"smallest_three_bytes", "\xE0\xA0\x80", 3},
                    SequenceRow{"last_before_surrogates", "\xED\x9F\xBF", 3},
                    SequenceRow{"surrogate", "\xED\xA0\x80", 0},
                    SequenceRow{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", 0},
                    SequenceRow{"largest_code_point", "\xF4\x8F\xBF\xBF", 4},
                    SequenceRow{"past_u10ffff", "\xF4\x90\x80\x80", 0},
                    SequenceRow{"lead_f5", "\xF5\x80\x80\x80", 0},
                    SequenceRow{"cut_short", "\xE6\x97", 0},
                    SequenceRow{"ascii_inside", "\xE6" "a\xA5", 0}),
    [](const testing::TestParamInfo<SequenceRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(Lstrcpy, copies_with_its_terminator) {
  // Seven 'x' characters and a terminator; after copying "abc", the terminator sits at index 3 and
  // index 4 must still be 'x', which shows nothing was written past it.
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x');
}

struct CommandLineRow {
  const char* Name;
  std::vector<const char*> Arguments;
  const char* Line;
};

class CommandLine : public testing::TestWithParam<CommandLineRow> {};

TEST_P(CommandLine, joins_the_words_after_the_program_name) {
  // "wblokka" stands in argv[0], which the join drops; the rows show the words joined by single
  // blanks, so an empty word gives two blanks in "a  b".
  std::vector<const char*> argv = {"wblokka"};
  argv.insert(argv.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  EXPECT_EQ(JoinCommandLine(static_cast<int>(argv.size()), argv.data()), GetParam().Line);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLine,
    testing::Values(CommandLineRow{"none", {}, ""},
                    CommandLineRow{"one", {"readme.txt"}, "readme.txt"},
                    CommandLineRow{"two", {"notes", "part1.txt"}, "notes part1.txt"},
                    CommandLineRow{"blank_inside_a_word_stays", {"a  b", "c"}, "a  b c"},
                    CommandLineRow{"empty_word", {"a", "", "b"}, "a  b"}),
    [](const testing::TestParamInfo<CommandLineRow>& row) { return std::string(row.param.Name); });
// clang-format on

struct UnitsRow {
  const char* Name;
  int X, Y, Cx, Cy;
  DialogBaseUnits Units;
  PixelRect Pixels;
};

class DialogUnits : public testing::TestWithParam<UnitsRow> {};

// In the rows, X and width scale by the first base unit over 4, and Y and height by the second
// over 8. For the input field, 126 * 7 / 4 = 220.5 rounds to 221 and 14 * 14 / 8 = 24.5 rounds to
// 25; -2 * 5 / 4 = -2.5 rounds to -3.
TEST_P(DialogUnits, map_to_pixels_rounded) {
  const UnitsRow& row = GetParam();
  PixelRect pixels = MapDialogUnits(row.X, row.Y, row.Cx, row.Cy, row.Units);
  EXPECT_EQ(pixels.X, row.Pixels.X);
  EXPECT_EQ(pixels.Y, row.Pixels.Y);
  EXPECT_EQ(pixels.Width, row.Pixels.Width);
  EXPECT_EQ(pixels.Height, row.Pixels.Height);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rounding, DialogUnits,
    testing::Values(
        UnitsRow{"quarter_width_eighth_height", 4, 8, 40, 16, {8, 16}, {8, 16, 80, 32}},
        UnitsRow{"half_rounds_away_from_zero", 1, 1, 1, 1, {6, 4}, {2, 1, 2, 1}},
        UnitsRow{"below_half_rounds_down", 1, 1, 1, 1, {5, 3}, {1, 0, 1, 0}},
        UnitsRow{"main_window_input_field", 53, 12, 126, 14, {7, 14}, {93, 21, 221, 25}},
        UnitsRow{"negative_half_rounds_away", -2, -4, 0, 0, {5, 5}, {-3, -3, 0, 0}}),
    [](const testing::TestParamInfo<UnitsRow>& row) { return std::string(row.param.Name); });
// clang-format on

LRESULT IgnoreMessage(HWND, UINT, WPARAM, LPARAM) {
  // Answers every message with 0; it gives the class a window procedure, without which
  // registration fails, as the last check shows.
  return 0;
}

TEST(WindowClasses, register_once_and_match_names_without_case) {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = IgnoreMessage;
  windowClass.cbWndExtra = 7;
  windowClass.lpszClassName = "TestClassX";
  ASSERT_TRUE(RegisterClass(&windowClass));
  // A second registration under the same name fails.
  EXPECT_FALSE(RegisterClass(&windowClass));
  WNDCLASS found;
  // The lookup matches without regard to case, and found keeps the spelling the class was
  // registered with.
  ASSERT_TRUE(GetClassInfo(nullptr, "testclassx", &found));
  EXPECT_EQ(found.cbWndExtra, 7);
  EXPECT_EQ(found.lpfnWndProc, IgnoreMessage);
  EXPECT_STREQ(found.lpszClassName, "TestClassX");
  EXPECT_TRUE(UnregisterClass("TESTCLASSX", nullptr));
  EXPECT_FALSE(GetClassInfo(nullptr, "TestClassX", &found));
  // The name is free again after the unregistration, so this failure comes from the null window
  // procedure alone.
  windowClass.lpfnWndProc = nullptr;
  EXPECT_FALSE(RegisterClass(&windowClass));
}

}  // namespace
