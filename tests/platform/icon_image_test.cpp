// Tests of the icon's text form: the program's icon and malformed icon text.
#include "icon_image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "embedded_file.h"

namespace {

// Joins count copies of row, each ending in a newline, to build the 32 rows an icon needs, or
// deliberately too few or too many.
std::string Rows(int count, const std::string& row) {
  std::string text;
  for (int i = 0; i < count; ++i) text += row + "\n";
  return text;
}

TEST(ProgramIcon, is_32_by_32_in_the_described_colours) {
  const EmbeddedFile* file = FindEmbeddedFile("blokka.icon");
  ASSERT_NE(file, nullptr);
  IconParse parse = ParseIconImage(file->Data);
  ASSERT_TRUE(parse.Image) << parse.Error;
  std::set<int> colours;
  // Gathers each distinct palette index used, so the test checks that the icon draws in exactly
  // black, olive, white and transparent.
  for (std::uint8_t index : parse.Image->Pixels) colours.insert(index);
  const int BLACK = 0, OLIVE = 3, WHITE = 15;
  EXPECT_EQ(colours, (std::set<int>{BLACK, OLIVE, WHITE, ICON_TRANSPARENT}));
  // The two pages are olive on both halves; the arrow's white crosses the gap between them.
  EXPECT_EQ(parse.Image->At(4, 5), OLIVE);
  // At takes the column first, then the row.
  EXPECT_EQ(parse.Image->At(26, 5), OLIVE);
  EXPECT_EQ(parse.Image->At(15, 15), WHITE);
  EXPECT_EQ(parse.Image->At(31, 20), BLACK);  // the ground's shadow edge
}

TEST(IconText, maps_each_letter_to_its_palette_index) {
  // Sixteen palette letters in order, then sixteen dots, make a 32-column row; the comment and
  // blank line before the rows are skipped, so every row reads as indices 0 to 15 and then
  // transparent.
  std::string row = std::string(ICON_PALETTE_LETTERS) + std::string(16, '.');
  IconParse parse = ParseIconImage("# comment\n\n" + Rows(32, row));
  ASSERT_TRUE(parse.Image) << parse.Error;
  for (int x = 0; x < 16; ++x) EXPECT_EQ(parse.Image->At(x, 31), x);
  EXPECT_EQ(parse.Image->At(16, 0), ICON_TRANSPARENT);
  EXPECT_EQ(STANDARD_PALETTE[3], 0x808000u);  // olive
}

struct MalformedIconRow {
  const char* Name;
  std::string Text;
  const char* MessagePart;
};

class MalformedIcon : public testing::TestWithParam<MalformedIconRow> {};

TEST_P(MalformedIcon, is_refused) {
  IconParse parse = ParseIconImage(GetParam().Text);
  EXPECT_FALSE(parse.Image);
  EXPECT_NE(parse.Error.find(GetParam().MessagePart), std::string::npos) << parse.Error;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedIcon,
    testing::Values(MalformedIconRow{"too_few_rows", Rows(31, std::string(32, 'W')), "fewer"},
                    MalformedIconRow{"too_many_rows", Rows(33, std::string(32, 'W')), "line 33"},
                    MalformedIconRow{"short_row", Rows(31, std::string(32, 'W')) + "WWW\n", "line 32"},
                    MalformedIconRow{"unknown_letter", Rows(1, std::string(31, 'W') + "Z"), "'Z'"},
                    MalformedIconRow{"empty", "", "fewer"}),
    [](const testing::TestParamInfo<MalformedIconRow>& row) { return std::string(row.param.Name); });
// clang-format on

}  // namespace
