// Tests of the output-name rule: every example row, on its own and as the main window shows it
// after Browse. Keeps the example table.
#include "output_name.h"

#include <QApplication>
#include <QTest>

#include "app_test_support.h"
#include "control_library.h"
#include "main_state.h"

namespace {

// Checks DeriveWindowOutputName against one table of input and expected-output pairs. The table is
// used twice: once by calling the rule directly, and once through the main window, where the
// output field and OutputPath must both hold the expected name after a Browse that is cancelled.
// Each NameRow's Name labels the case. PrintTo and the name generators print and name each case by
// that Name. A last test checks that a 260-character name with no dot comes back whole, with the
// extension appended.
struct NameRow {
  const char* Name;
  const char* Input;
  const char* Output;
};

// clang-format off
const NameRow NAME_ROWS[] = {
    {"dos_path", "D:\\TEXT\\README.TXT", "D:\\TEXT\\README.BLK"},
    {"lower_case_upper_cased", "readme.txt", "README.BLK"},
    {"no_extension_appended", "README", "README.BLK"},
    {"trailing_dot", "NOTES.", "NOTES.BLK"},
    {"first_dot_cuts", "X.Y.Z", "X.BLK"},
    {"dot_in_folder_cuts_there", "D:\\MY.DIR\\FILE.TXT", "D:\\MY.BLK"},
    {"leading_dots_passed_over", "..\\NOTES.TXT", "..\\NOTES.BLK"},
    {"hidden_name_kept", ".PROFILE", ".PROFILE.BLK"},
    {"pattern", "*.*", "*.BLK"},
    {"only_dots_kept_whole", "..", "...BLK"},
    {"empty", "", ".BLK"},
    {"blk_extension_gives_same_name", "README.BLK", "README.BLK"},
    {"linux_path_dot_in_folder", "/home/ann/v1.2/notes", "/HOME/ANN/V1.BLK"},
    {"leading_dot_slash_passed_over", "./notes.txt", "./NOTES.BLK"},
    {"dotted_name_cut_at_first_dot", "ch.1.txt", "CH.BLK"},
    {"dotted_folder_gives_name_beside_it", "a.b/c.txt", "A.BLK"},
    {"up_then_dotted_folder", "../a.b/c.txt", "../A.BLK"},
    {"letters_beyond_ascii_upper_cased", "caf\u00E9.txt", "CAF\u00C9.BLK"},
};
// clang-format on

void PrintTo(const NameRow& row, std::ostream* out) {
  *out << row.Name;
}

class OutputNameRule : public testing::TestWithParam<NameRow> {};

TEST_P(OutputNameRule, derives_the_example) {
  EXPECT_EQ(DeriveWindowOutputName(GetParam().Input), GetParam().Output);
}

// The generated test names come from each row's Name, so every Name in the table must be unique
// and usable as a test name.
INSTANTIATE_TEST_SUITE_P(Examples, OutputNameRule, testing::ValuesIn(NAME_ROWS),
                         [](const testing::TestParamInfo<NameRow>& row) {
                           return std::string(row.param.Name);
                         });

class OutputNameShown : public BlokkaTest, public testing::WithParamInterface<NameRow> {};

// The window shows the input upper-cased first; the rule gives the same name from either.
TEST_P(OutputNameShown, after_browse_cancelled) {
  // The window starts from an empty command line. The row's input is then written over the input
  // field, so the output field is derived from that input.
  Start("");
  SetDlgItemText(Window, IDC_INPUT, GetParam().Input);
  // Browse opens a modal dialog, so the answer has to be set up before Click. The answer presses
  // the dialog's Cancel button, so no file is taken and the output stays derived from the typed
  // input.
  ModalAnswerer answerer;
  answerer.Then([](QWidget* dialog) {
    QTest::mouseClick(WidgetOf(FindWindowOfWidget(dialog), IDCANCEL), Qt::LeftButton);
  });
  Click(IDC_BROWSE);
  EXPECT_EQ(Field(IDC_OUTPUT), GetParam().Output);
  EXPECT_EQ(OutputPath, GetParam().Output);
}

INSTANTIATE_TEST_SUITE_P(Examples, OutputNameShown, testing::ValuesIn(NAME_ROWS),
                         [](const testing::TestParamInfo<NameRow>& row) {
                           return std::string(row.param.Name);
                         });

TEST(OutputNameLength, longer_than_a_dos_buffer_is_derived_whole) {
  // The input has no dot, so the rule upper-cases all of it and appends the extension: 260 'a'
  // give 260 'A' plus .BLK, 264 characters in all.
  std::string input(260, 'a');
  EXPECT_EQ(DeriveWindowOutputName(input), std::string(260, 'A') + ".BLK");
}

}  // namespace
