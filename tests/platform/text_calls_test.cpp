// Tests of the calls without windows: AnsiUpper, lstrcpy, the command line, dialog units
// and the window-class registry.
#include <gtest/gtest.h>

#include <string>

#include "command_line.h"
#include "dialog_units.h"
#include "win_kernel.h"
#include "win_user.h"
#include "window_class.h"

namespace {

struct UpperRow {
  const char* Name;
  std::string Text;
  std::string Upper;
};

class AnsiUpperCase : public testing::TestWithParam<UpperRow> {};

TEST_P(AnsiUpperCase, upper_cases_in_place) {
  std::string text = GetParam().Text;
  LPSTR result = AnsiUpper(text.data());
  EXPECT_EQ(result, text.data());
  EXPECT_EQ(text, GetParam().Upper);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Latin1, AnsiUpperCase,
    testing::Values(UpperRow{"ascii_letters", "readme.txt", "README.TXT"},
                    UpperRow{"keeps_other_ascii", "d:\\a_b-1 *.*", "D:\\A_B-1 *.*"},
                    UpperRow{"accented_small_letters", "\xE0\xE9\xF6\xFE", "\xC0\xC9\xD6\xDE"},
                    UpperRow{"division_sign_stays", "\xF7", "\xF7"},
                    UpperRow{"sharp_s_and_y_diaeresis_stay", "\xDF\xFF", "\xDF\xFF"},
                    UpperRow{"capitals_stay", "\xC0Z", "\xC0Z"},
                    UpperRow{"empty", "", ""}),
    [](const testing::TestParamInfo<UpperRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(Lstrcpy, copies_with_its_terminator) {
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
  return 0;
}

TEST(WindowClasses, register_once_and_match_names_without_case) {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = IgnoreMessage;
  windowClass.cbWndExtra = 7;
  windowClass.lpszClassName = "TestClassX";
  ASSERT_TRUE(RegisterClass(&windowClass));
  EXPECT_FALSE(RegisterClass(&windowClass));
  WNDCLASS found;
  ASSERT_TRUE(GetClassInfo(nullptr, "testclassx", &found));
  EXPECT_EQ(found.cbWndExtra, 7);
  EXPECT_EQ(found.lpfnWndProc, IgnoreMessage);
  EXPECT_STREQ(found.lpszClassName, "TestClassX");
  EXPECT_TRUE(UnregisterClass("TESTCLASSX", nullptr));
  EXPECT_FALSE(GetClassInfo(nullptr, "TestClassX", &found));
  windowClass.lpfnWndProc = nullptr;
  EXPECT_FALSE(RegisterClass(&windowClass));
}

}  // namespace
