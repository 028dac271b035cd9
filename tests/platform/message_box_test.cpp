// Tests of MessageBox: texts, captions, icons and buttons as a table, answered by driving the
// real box during its modal run; the owner is disabled while the box is shown.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include "window_test_support.h"

namespace {

// The ways the callback ends the box: a click on a button named by its text, or a key press sent
// to the box itself.
enum class Answer { ClickOk, ClickYes, ClickNo, PressEnter, PressEscape };

// One table row: the flags and texts passed to MessageBox, how the box is answered, and what the
// box must show and return. Buttons is compared as a whole with what ViewMessageBox reads off the
// box, so both order and count matter.
struct BoxRow {
  const char* Name;
  UINT Flags;
  const char* Text;
  const char* Caption;
  Answer Reply;
  QMessageBox::Icon Icon;
  std::vector<std::string> Buttons;
  const char* DefaultButton;
  int Result;
};

class MessageBoxShows : public MainDialogTest, public testing::WithParamInterface<BoxRow> {};

TEST_P(MessageBoxShows, its_text_caption_icon_and_buttons) {
  const BoxRow& row = GetParam();
  MessageBoxView seen;
  BOOL ownerEnabledDuringBox = TRUE;
  QWindow* transientParent = nullptr;
  ModalAnswerer answerer;
  // The callback runs while MessageBox is still inside its modal run. What it records by reference
  // is the state while the box is shown, and it is checked only after MessageBox returns.
  answerer.Then([&](QWidget* box) {
    seen = ViewMessageBox(box);
    ownerEnabledDuringBox = IsWindowEnabled(Window);
    transientParent = box->windowHandle()->transientParent();
    switch (row.Reply) {
      case Answer::ClickOk:
        ClickMessageBoxButton(box, "OK");
        break;
      case Answer::ClickYes:
        ClickMessageBoxButton(box, "Yes");
        break;
      case Answer::ClickNo:
        ClickMessageBoxButton(box, "No");
        break;
      case Answer::PressEnter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case Answer::PressEscape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    }
  });
  // Blocks until the callback above ends the box; the answer code it returns is compared with the
  // row.
  int result = MessageBox(Window, row.Text, row.Caption, row.Flags);
  // Exactly one answer shows that the box appeared once and that the callback, not something else,
  // closed it.
  EXPECT_EQ(answerer.Answered, 1);
  EXPECT_EQ(result, row.Result);
  EXPECT_EQ(seen.Caption, row.Caption);
  EXPECT_EQ(seen.Text, row.Text);
  EXPECT_EQ(seen.Icon, row.Icon);
  EXPECT_EQ(seen.Buttons, row.Buttons);
  EXPECT_EQ(seen.DefaultButton, row.DefaultButton);
  EXPECT_FALSE(ownerEnabledDuringBox) << "modal to its owner";
  EXPECT_EQ(transientParent, GetWindowWidget(Window)->windowHandle());
  EXPECT_TRUE(IsWindowEnabled(Window)) << "the owner takes input again";
  // Focus notifications from the box taking focus and giving it back are allowed. Any other
  // notification means the box reached the dialog's command handling.
  EXPECT_TRUE(Log.empty() || std::all_of(Log.begin(), Log.end(),
                                         [](const Notification& n) {
                                           return n.Code == EN_KILLFOCUS || n.Code == EN_SETFOCUS;
                                         }))
      << "the box sends the dialog no commands";
}

// Three lines joined by two line feeds; three_line_text_shows_on_three_lines counts them.
const char* const TOO_LONG =
    "Input file's lines are too long.\nProbably the file is already processed.\n"
    "Output file has been deleted.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxShows,
    testing::Values(
        BoxRow{"report_with_information_icon", 0x40, "Reformatting finished.", "WBLOKKA",
               Answer::ClickOk, QMessageBox::Information, {"OK"}, "OK", IDOK},
        BoxRow{"line_feeds_break_lines", 0x40, TOO_LONG, "REFORMATTING FAILED", Answer::PressEnter,
               QMessageBox::Information, {"OK"}, "OK", IDOK},
        BoxRow{"report_closed_with_escape", 0x40, "Cannot open input file.",
               "REFORMATTING FAILED", Answer::PressEscape, QMessageBox::Information, {"OK"}, "OK",
               IDOK},
        BoxRow{"question_answered_yes", 0x24, "Overwrite the existing output file?", "QUESTION",
               Answer::ClickYes, QMessageBox::Question, {"Yes", "No"}, "Yes", IDYES},
        BoxRow{"question_answered_no", 0x24, "Overwrite the existing output file?", "QUESTION",
               Answer::ClickNo, QMessageBox::Question, {"Yes", "No"}, "Yes", IDNO},
        BoxRow{"escape_answers_no", 0x24, "Overwrite the existing output file?", "QUESTION",
               Answer::PressEscape, QMessageBox::Question, {"Yes", "No"}, "Yes", IDNO},
        BoxRow{"enter_answers_yes", 0x24, "Overwrite the existing output file?", "QUESTION",
               Answer::PressEnter, QMessageBox::Question, {"Yes", "No"}, "Yes", IDYES},
        BoxRow{"utf8_text", 0x40, "Caf\u00E9 na\u00EFve \u0436", "ERROR", Answer::ClickOk,
               QMessageBox::Information, {"OK"}, "OK", IDOK}),
    [](const testing::TestParamInfo<BoxRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, three_line_text_shows_on_three_lines) {
  // Stays 0 if no box appears, so the check at the end also catches a box that never showed.
  int lines = 0;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    // Lines are counted as line feeds plus one: TOO_LONG holds two line feeds, which gives 3.
    lines = static_cast<int>(message->text().count(QLatin1Char('\n'))) + 1;
    // Plain text format makes the box show the text as written, with no markup interpretation.
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    ClickMessageBoxButton(box, "OK");
  });
  MessageBox(Window, TOO_LONG, "REFORMATTING FAILED", MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(lines, 3);
}

TEST_F(MainDialogTest, focus_returns_to_its_control_after_the_box) {
  // Focus is put on the output field and the log is cleared, so only the notifications caused by
  // the box remain.
  SetFocus(GetDlgItem(Window, IDC_OUTPUT));
  Log.clear();
  ModalAnswerer answerer;
  answerer.Then([](QWidget* box) { ClickMessageBoxButton(box, "OK"); });
  MessageBox(Window, "Reformatting finished.", "WBLOKKA", MB_OK | MB_ICONINFORMATION);
  QCoreApplication::processEvents();  // the activation of the main window
  EXPECT_EQ(FocusedId(), IDC_OUTPUT);
  // The box takes focus away once and gives it back once. An extra pair, or a missing EN_SETFOCUS,
  // fails this check.
  EXPECT_EQ(Log,
            (std::vector<Notification>{{IDC_OUTPUT, EN_KILLFOCUS}, {IDC_OUTPUT, EN_SETFOCUS}}));
}

// With a null owner there is no window to disable, yet the box must still block input to the whole
// application.
TEST_F(WindowTest, box_without_owner_runs_modal_all_the_same) {
  ModalAnswerer answerer;
  answerer.Then([](QWidget* box) {
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    ClickMessageBoxButton(box, "No");
  });
  // The callback clicks No, so IDNO comes back even without an owner.
  EXPECT_EQ(MessageBox(nullptr, "Proceed?", "Blokka", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
}

}  // namespace
