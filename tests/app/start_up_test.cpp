// Tests of start-up and shut-down: the command line as the input path, the fields and state
// that the set-up hook leaves, the nested notifications behind them, and the exit status.
#include <QApplication>
#include <QTest>

#include "app_test_support.h"
#include "main_state.h"

namespace {

// Starts the main window with several command lines. It checks that the whole line becomes the
// upper-cased input path, with the output name derived from it, both in the fields and in
// InputPath and OutputPath. Other tests check the order of edit notifications recorded in the
// dialog's Log during set-up, and that a 304-character command line is kept whole. ShutDown runs
// the whole program through RunProgram, whose callback sees the shown window and then leaves it in
// one of five ways. Each way must close the window at once and end with status zero. The last test
// reads the window's class name, caption, icon and frame buttons.
struct StartRow {
  const char* Name;
  const char* CommandLine;
  const char* InputShown;
  const char* OutputShown;
};

void PrintTo(const StartRow& row, std::ostream* out) {
  *out << row.Name;
}

class StartUp : public BlokkaTest, public testing::WithParamInterface<StartRow> {};

TEST_P(StartUp, shows_the_command_line_upper_cased_and_the_derived_output) {
  const StartRow& row = GetParam();
  Start(row.CommandLine);
  EXPECT_EQ(Field(IDC_INPUT), row.InputShown);
  EXPECT_EQ(Field(IDC_OUTPUT), row.OutputShown);
  EXPECT_EQ(InputPath, row.InputShown);
  EXPECT_EQ(OutputPath, row.OutputShown);
  EXPECT_EQ(AutoOutputName, 0) << "the output field's own notifications clear it";
  // The progress bar is disabled from the start; a run is what enables it.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window, IDC_PROGRESS)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartUp,
    testing::Values(
        StartRow{"without_arguments", "", "*.*", "*.BLK"},
        StartRow{"readme", "readme.txt", "README.TXT", "README.BLK"},
        StartRow{"two_words_are_one_path", "notes part1.txt", "NOTES PART1.TXT", "NOTES PART1.BLK"},
        StartRow{"full_path", "/home/ann/letters/aunt.txt", "/HOME/ANN/LETTERS/AUNT.TXT",
                 "/HOME/ANN/LETTERS/AUNT.BLK"},
        StartRow{"utf8_letters_upper_cased", "caf\u00E9 \u0436.txt", "CAF\u00C9 \u0416.TXT",
                 "CAF\u00C9 \u0416.BLK"},
        StartRow{"latin1_byte_kept", "caf\xe9.txt", "CAF\xe9.TXT", "CAF\xe9.BLK"},
        StartRow{"blanks_kept", "  a b  ", "  A B  ", "  A B  .BLK"}),
    [](const testing::TestParamInfo<StartRow>& row) { return std::string(row.param.Name); });
// clang-format on

using Entry = CountingMainDialog::Entry;

TEST_F(BlokkaTest, set_up_nests_input_then_output_notifications) {
  Start("readme.txt");
  // The input field's write derives the output name inside its EN_UPDATE; the output field's
  // write clears the flag inside the input handler, so the input's EN_CHANGE changes nothing.
  std::vector<Entry> expected = {
      {IDC_INPUT, EN_UPDATE, 1},
      {IDC_OUTPUT, EN_UPDATE, 1},
      {IDC_OUTPUT, EN_CHANGE, 0},
      {IDC_INPUT, EN_CHANGE, 0},
  };
  // Only EN_UPDATE and EN_CHANGE entries are kept from the Log, so any other notifications
  // recorded there leave the expected order unaffected.
  std::vector<Entry> edits;
  for (const Entry& entry : Log) {
    if (entry.Code == EN_UPDATE || entry.Code == EN_CHANGE) edits.push_back(entry);
  }
  EXPECT_EQ(edits, expected);
}

TEST_F(BlokkaTest, command_line_longer_than_a_dos_path_is_held_whole) {
  // 300 'n' plus .txt is 304 characters. The .TXT is replaced, so the output is 300 'N' plus .BLK,
  // 304 characters as well.
  std::string longName(300, 'n');
  Start(longName + ".txt");
  std::string upper(300, 'N');
  EXPECT_EQ(Field(IDC_INPUT), upper + ".TXT");
  EXPECT_EQ(Field(IDC_OUTPUT), upper + ".BLK");
  EXPECT_EQ(OutputPath, upper + ".BLK");
}

// Leave acts on the shown window. The test then expects that window to be destroyed.
struct ExitRow {
  const char* Name;
  std::function<void(HWND)> Leave;
};

void PrintTo(const ExitRow& row, std::ostream* out) {
  *out << row.Name;
}

class ShutDown : public WindowTest, public testing::WithParamInterface<ExitRow> {};

TEST_P(ShutDown, ends_the_program_with_status_zero) {
  bool shown = false;
  // The path names a folder that is not expected to exist. The window still shows the path
  // upper-cased, and a run of Work on it fails.
  int status = RunProgram("/nonexistent-wblokka/readme.txt", [&](HWND window) {
    ASSERT_NE(window, nullptr);
    shown = IsWindowVisible(window);
    EXPECT_EQ(TextOf(window, IDC_INPUT), "/NONEXISTENT-WBLOKKA/README.TXT");
    GetParam().Leave(window);
    // Checked inside the callback while the program is still running, so the window must be gone
    // before any event loop gets another chance to ask.
    EXPECT_FALSE(IsWindow(window)) << "shut down at once, without asking";
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(status, 0);
}

// Focus goes to the input field first, so the key arrives through an edit control, as it would
// from a user typing there.
void KeyToFocus(HWND window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SetFocus(GetDlgItem(window, IDC_INPUT));
  QTest::keyClick(WidgetOf(window, IDC_INPUT), key, modifiers);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ways, ShutDown,
    testing::Values(
        ExitRow{"exit_button", [](HWND w) { QTest::mouseClick(WidgetOf(w, IDCANCEL), Qt::LeftButton); }},
        ExitRow{"escape", [](HWND w) { KeyToFocus(w, Qt::Key_Escape); }},
        ExitRow{"alt_x", [](HWND w) { KeyToFocus(w, Qt::Key_X, Qt::AltModifier); }},
        ExitRow{"close_from_the_frame", [](HWND w) { GetWindowWidget(w)->close(); }},
        ExitRow{"escape_right_after_a_run", [](HWND w) {
          {
            // The run fails because the input's folder does not exist, and its result box is
            // answered with OK. The answerer's scope ends before Escape, so Escape is pressed on
            // the main window right after the run.
            ModalAnswerer answerer;
            answerer.Then([](QWidget* box) { ClickMessageBoxButton(box, "OK"); });
            QTest::mouseClick(WidgetOf(w, IDOK), Qt::LeftButton);
          }
          KeyToFocus(w, Qt::Key_Escape);
        }}),
    [](const testing::TestParamInfo<ExitRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(WindowTest, entry_shows_the_main_window_with_its_class_icon_and_caption) {
  std::string className;
  std::string caption;
  bool hasIcon = false;
  Qt::WindowFlags flags;
  int status = RunProgram("", [&](HWND window) {
    ASSERT_NE(window, nullptr);
    // One 100-byte buffer serves both reads, so the class name is copied out before the caption
    // overwrites it.
    char text[100];
    GetClassName(window, text, sizeof text);
    className = text;
    GetWindowText(window, text, sizeof text);
    caption = text;
    hasIcon = !GetWindowWidget(window)->windowIcon().isNull();
    flags = GetWindowWidget(window)->windowFlags();
    EXPECT_EQ(TextOf(window, IDC_INPUT), "*.*");
    EXPECT_EQ(TextOf(window, IDC_OUTPUT), "*.BLK");
    QTest::mouseClick(WidgetOf(window, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(className, EXPECTED_MAIN_CLASS);
  EXPECT_EQ(caption, EXPECTED_MAIN_CAPTION);
  EXPECT_TRUE(hasIcon);
  // The frame offers a minimize button but no maximize button.
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

}  // namespace
