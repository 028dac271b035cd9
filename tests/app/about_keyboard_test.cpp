// Tests of the About box and of the main window's keyboard interface: tab order, Alt with
// the underlined letters, Enter as Ok in every field, all as keystrokes given as data.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app_test_support.h"
#include "control_library.h"
#include "main_state.h"

namespace {

enum class Ending { ClickOk, PressEnter, PressEscape, CloseFromFrame };

struct AboutRow {
  const char* Name;
  Ending End;
};

// Lets gtest print a failing parameter by its Name instead of as raw bytes.
void PrintTo(const AboutRow& row, std::ostream* out) {
  *out << row.Name;
}

class AboutBox : public BlokkaTest, public testing::WithParamInterface<AboutRow> {};

// The command line "readme.txt" fills both fields at start, so the checks at the end show that the
// box left the fields and paths as they were.
TEST_P(AboutBox, opens_modally_and_ends_without_touching_the_main_window) {
  Start("readme.txt");
  std::string caption;
  bool mainEnabled = true;
  std::vector<std::string> texts;
  ModalAnswerer answerer;
  // This answer runs while the modal box is shown. It reads the caption, the main window's enabled
  // state and the label texts before it ends the box, because once Click returns only these
  // captured values remain.
  answerer.Then([&](QWidget* box) {
    HWND about = FindWindowOfWidget(box);
    char text[100];
    GetWindowText(about, text, sizeof text);
    caption = text;
    mainEnabled = IsWindowEnabled(Window);
    // Labels with empty text are skipped, so only the labels that carry text count toward the size
    // of 2 checked below.
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
    }
    switch (GetParam().End) {
      case Ending::ClickOk:
        QTest::mouseClick(WidgetOf(about, IDOK), Qt::LeftButton);
        break;
      case Ending::PressEnter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case Ending::PressEscape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
      case Ending::CloseFromFrame:
        box->close();
        break;
    }
  });
  Click(IDC_ABOUT);
  // Answered counts the answers given, so 1 shows that the click opened exactly one modal window.
  EXPECT_EQ(answerer.Answered, 1);
  EXPECT_EQ(caption, "HELP for Blokka");
  EXPECT_FALSE(mainEnabled) << "the main window takes no input while the box is shown";
  ASSERT_EQ(texts.size(), 2u);
  // rfind(prefix, 0) returns 0 only when the text starts with prefix, so each paragraph is checked
  // by its opening words alone.
  EXPECT_EQ(texts[0].rfind("Blokka reformatts any pure ASCII text", 0), 0u);
  EXPECT_EQ(texts[1].rfind("It keeps short lines of less than 50 letters", 0), 0u);
  EXPECT_TRUE(MainAlive());
  EXPECT_TRUE(IsWindowEnabled(Window));
  // The fields still hold the command line in upper case, with the output name ending in .BLK.
  EXPECT_EQ(Field(IDC_INPUT), "README.TXT");
  EXPECT_EQ(Field(IDC_OUTPUT), "README.BLK");
  EXPECT_EQ(OutputPath, "README.BLK");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBox,
    testing::Values(AboutRow{"ok_button", Ending::ClickOk},
                    AboutRow{"enter", Ending::PressEnter},
                    AboutRow{"escape", Ending::PressEscape},
                    AboutRow{"close_from_the_frame", Ending::CloseFromFrame}),
    [](const testing::TestParamInfo<AboutRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(BlokkaTest, about_twice_makes_a_fresh_box_each_time) {
  Start("");
  std::vector<HWND> boxes;
  ModalAnswerer answerer;
  // Both answers are queued before either click, and the two clicks use them in turn; both push
  // into the same vector through the reference capture.
  for (int i = 0; i < 2; ++i) {
    answerer.Then([&](QWidget* box) {
      boxes.push_back(FindWindowOfWidget(box));
      QTest::keyClick(box, Qt::Key_Escape);
    });
  }
  Click(IDC_ABOUT);
  Click(IDC_ABOUT);
  ASSERT_EQ(boxes.size(), 2u);
  // Neither handle still names a window once its box has ended, so no box outlives its Click.
  EXPECT_FALSE(IsWindow(boxes[0]));
  EXPECT_FALSE(IsWindow(boxes[1]));
}

// One key press, given to whichever widget has focus; Alt is set for the underlined letters.
struct Keystroke {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// The modal window a row expects, told apart by the title mapped in expectedTitle.
enum class Expect { NoBox, AboutBox, FileDialog, ResultBox };

struct KeyRow {
  const char* Name;
  int StartFocus;
  std::vector<Keystroke> Keys;
  Expect Shown;
  std::vector<int> Clicks;  // controls whose handler saw BN_CLICKED, in order
  // The control that must have focus after the keys and after any modal window has closed.
  int EndFocus;
};

void PrintTo(const KeyRow& row, std::ostream* out) {
  *out << row.Name;
}

class MainKeys : public BlokkaTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(MainKeys, act_through_the_dialog_keyboard_interface) {
  const KeyRow& row = GetParam();
  // missing.txt is never written, so each path that runs the work fails to open the input and ends
  // in the REFORMATTING FAILED box.
  Start(At("missing.txt"));
  SetFocus(GetDlgItem(Window, row.StartFocus));
  ASSERT_EQ(FocusedId(), row.StartFocus);
  // Cleared so that Clicks counts only what the keystrokes caused, not the notifications from
  // startup or from SetFocus.
  Log.clear();
  std::string shown;
  ModalAnswerer answerer;
  if (row.Shown != Expect::NoBox) {
    answerer.Then([&](QWidget* window) {
      shown = window->windowTitle().toStdString();
      // A message box is ended through its OK button; the About box and the file dialog are ended
      // with Escape.
      if (auto* box = qobject_cast<QMessageBox*>(window)) {
        ClickMessageBoxButton(box, "OK");
      } else {
        QTest::keyClick(window, Qt::Key_Escape);
      }
    });
  }
  for (const Keystroke& stroke : row.Keys) {
    // Each key goes to the widget focused at that moment, so a row of several keys follows focus
    // as it moves.
    QTest::keyClick(QApplication::focusWidget(), stroke.Key, stroke.Modifiers);
  }
  std::vector<int> clicks;
  for (const auto& entry : Log) {
    // Only BN_CLICKED entries are kept; edit notifications such as EN_CHANGE and EN_SETFOCUS from
    // the fields are dropped.
    if (entry.Code == BN_CLICKED) clicks.push_back(entry.Id);
  }
  EXPECT_EQ(clicks, row.Clicks);
  // Example: enter_in_input_runs_work expects ResultBox, so shown must read "REFORMATTING FAILED";
  // a NoBox row expects an empty title because no answer ever set shown.
  const char* expectedTitle = row.Shown == Expect::AboutBox     ? "HELP for Blokka"
                              : row.Shown == Expect::FileDialog ? "Input File"
                              : row.Shown == Expect::ResultBox  ? "REFORMATTING FAILED"
                                                                : "";
  EXPECT_EQ(shown, expectedTitle);
  EXPECT_TRUE(MainAlive()) << "only Exit ends the main window";
  // Pending events are processed before focus is read, so the focus check sees the state after the
  // modal window has closed.
  QCoreApplication::processEvents();
  EXPECT_EQ(FocusedId(), row.EndFocus);
}

// A short name that keeps each row of the table on one line.
const Qt::KeyboardModifiers ALT = Qt::AltModifier;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, MainKeys,
    testing::Values(
        KeyRow{"enter_in_input_runs_work", IDC_INPUT, {{Qt::Key_Return}}, Expect::ResultBox, {IDOK}, IDC_INPUT},
        KeyRow{"enter_in_output_runs_work", IDC_OUTPUT, {{Qt::Key_Return}}, Expect::ResultBox, {IDOK}, IDC_OUTPUT},
        KeyRow{"keypad_enter_runs_work", IDC_INPUT, {{Qt::Key_Enter}}, Expect::ResultBox, {IDOK}, IDC_INPUT},
        KeyRow{"alt_o_runs_work", IDC_INPUT, {{Qt::Key_O, ALT}}, Expect::ResultBox, {IDOK}, IDC_INPUT},
        KeyRow{"alt_a_opens_about", IDC_INPUT, {{Qt::Key_A, ALT}}, Expect::AboutBox, {IDC_ABOUT}, IDC_INPUT},
        KeyRow{"alt_b_opens_browse", IDC_INPUT, {{Qt::Key_B, ALT}}, Expect::FileDialog, {IDC_BROWSE}, IDC_INPUT},
        KeyRow{"enter_on_about_button_opens_about", IDC_ABOUT, {{Qt::Key_Return}}, Expect::AboutBox,
               {IDC_ABOUT}, IDC_ABOUT},
        KeyRow{"space_on_browse_opens_browse", IDC_BROWSE, {{Qt::Key_Space}}, Expect::FileDialog,
               {IDC_BROWSE}, IDC_BROWSE}),
    [](const testing::TestParamInfo<KeyRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(BlokkaTest, tab_visits_every_stop_once_in_template_order) {
  Start("");
  // The expected stops come from MAIN_TAB_STOPS, which differs between the styled and the standard
  // build.
  ExpectTabOrder(Window, MAIN_TAB_STOPS);
  int clicks = 0;
  // A bool adds as 0 or 1, so this counts BN_CLICKED entries; moving focus onto a button must not
  // click it.
  for (const auto& entry : Log) clicks += entry.Code == BN_CLICKED;
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(MainAlive());
}

TEST_F(BlokkaTest, typed_keys_reach_the_fields_and_only_their_handlers) {
  Start("");
  SetFocus(GetDlgItem(Window, IDC_INPUT));
  QWidget* field = QApplication::focusWidget();
  // Start("") leaves "*.*" in the input field, and End moves the caret past it, so "ab" is
  // appended, giving "*.*ab".
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, "ab");
  EXPECT_EQ(InputPath, "*.*ab");
  // The output keeps the name derived at start, because typing into the input does not derive a
  // new one.
  EXPECT_EQ(OutputPath, "*.BLK");
  int clicks = 0;
  for (const auto& entry : Log) clicks += entry.Code == BN_CLICKED;
  EXPECT_EQ(clicks, 0);
}

}  // namespace
