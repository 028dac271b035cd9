// Tests of the dialog keyboard interface as data: keys pressed from a focused control, and
// which handlers ran and where the focus went.
#include <QApplication>
#include <QTest>

#include "tab_stops.h"
#include "window_test_support.h"

namespace {

struct Keystroke {
  Qt::Key Key;
  // Defaults to no modifier, so a row can write just {Qt::Key_Return}.
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

struct KeyRow {
  const char* Name;
  // The id of the control focused before the first key.
  int StartFocus;
  std::vector<Keystroke> Keys;
  std::vector<int> Clicks;  // control ids whose handler saw BN_CLICKED, in order
  int EndFocus;             // 0: the dialog is gone
};

class DialogKeys : public MainDialogTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(DialogKeys, act_through_is_dialog_message) {
  const KeyRow& row = GetParam();
  SetFocus(GetDlgItem(Window, row.StartFocus));
  ASSERT_EQ(FocusedId(), row.StartFocus);
  // Clearing the log after focusing leaves only the clicks the keys cause.
  Log.clear();
  for (const Keystroke& stroke : row.Keys) {
    // Each key goes to the widget focused at that moment, so a row can follow the focus as earlier
    // keys move it.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, stroke.Key, stroke.Modifiers);
  }
  EXPECT_EQ(Clicks(), row.Clicks);
  // Alt+X and Escape send IDCANCEL, which destroys the main dialog, so no focus can be checked and
  // the window's end is checked instead.
  if (row.EndFocus == 0) {
    EXPECT_FALSE(DialogAlive);
    EXPECT_FALSE(IsWindow(Window));
  } else {
    EXPECT_EQ(FocusedId(), row.EndFocus);
  }
}

const Qt::KeyboardModifiers SHIFT = Qt::ShiftModifier;
const Qt::KeyboardModifiers ALT = Qt::AltModifier;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    MainDialog, DialogKeys,
    testing::Values(
        KeyRow{"backtab_moves_back", IDC_OUTPUT, {{Qt::Key_Backtab, SHIFT}}, {}, IDC_BROWSE},
        KeyRow{"alt_b_clicks_browse", IDC_INPUT, {{Qt::Key_B, ALT}}, {IDC_BROWSE}, IDC_INPUT},
        KeyRow{"alt_o_clicks_ok", IDC_OUTPUT, {{Qt::Key_O, ALT}}, {IDOK}, IDC_OUTPUT},
        KeyRow{"alt_a_clicks_about", IDC_INPUT, {{Qt::Key_A, ALT}}, {IDC_ABOUT}, IDC_INPUT},
        KeyRow{"alt_q_matches_nothing", IDC_INPUT, {{Qt::Key_Q, ALT}}, {}, IDC_INPUT},
        KeyRow{"alt_x_exits", IDC_INPUT, {{Qt::Key_X, ALT}}, {IDCANCEL}, 0},
        KeyRow{"enter_in_input_runs_ok", IDC_INPUT, {{Qt::Key_Return}}, {IDOK}, IDC_INPUT},
        KeyRow{"keypad_enter_in_output_runs_ok", IDC_OUTPUT, {{Qt::Key_Enter, Qt::KeypadModifier}}, {IDOK}, IDC_OUTPUT},
        KeyRow{"enter_on_focused_browse_clicks_browse", IDC_BROWSE, {{Qt::Key_Return}}, {IDC_BROWSE}, IDC_BROWSE},
        KeyRow{"enter_on_focused_about_clicks_about", IDC_ABOUT, {{Qt::Key_Return}}, {IDC_ABOUT}, IDC_ABOUT},
        KeyRow{"enter_twice_runs_ok_twice", IDC_INPUT, {{Qt::Key_Return}, {Qt::Key_Return}}, {IDOK, IDOK}, IDC_INPUT},
        KeyRow{"space_on_focused_button_clicks_it", IDC_BROWSE, {{Qt::Key_Space}}, {IDC_BROWSE}, IDC_BROWSE},
        KeyRow{"escape_exits", IDC_OUTPUT, {{Qt::Key_Escape}}, {IDCANCEL}, 0}),
    [](const testing::TestParamInfo<KeyRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, tab_visits_the_stops_in_template_order_passing_labels_and_the_bar) {
  // Tab alone moves the focus and clicks nothing.
  ExpectTabOrder(Window, STANDARD_MAIN_TAB_STOPS);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(MainDialogTest, letters_without_alt_are_typed_not_mnemonics) {
  // With no Alt, B is typed into the focused input field as "b" and no button is clicked.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(TextOf(Window, IDC_INPUT), "b");
}

TEST_F(MainDialogTest, disabled_button_ignores_its_mnemonic) {
  EnableWindow(GetDlgItem(Window, IDC_BROWSE), FALSE);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(Clicks().empty());
  // With IDC_BROWSE disabled, Tab from IDC_INPUT goes past it to IDC_OUTPUT, whereas Backtab from
  // IDC_OUTPUT otherwise reaches IDC_BROWSE.
  SetFocus(GetDlgItem(Window, IDC_INPUT));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(FocusedId(), IDC_OUTPUT) << "a disabled control is no tab stop";
}

// What each built-in control tells the dialog keys about itself: the keys find push buttons and
// labels by these answers, not by class names.
TEST_F(MainDialogTest, controls_answer_what_they_are_to_the_dialog_keys) {
  struct CodeRow {
    const char* Name;
    HWND Control;
    LRESULT Code;
  };
  // The dialog's first child is taken as a label.
  HWND label = GetWindow(Window, GW_CHILD);
  const CodeRow rows[] = {
      {"label", label, DLGC_STATIC},
      {"edit", GetDlgItem(Window, IDC_INPUT), 0},
      {"default_push_button", GetDlgItem(Window, IDOK), DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {"push_button", GetDlgItem(Window, IDC_BROWSE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {"scroll_bar", GetDlgItem(Window, IDC_PROGRESS), 0},
  };
  for (const CodeRow& row : rows) {
    // The edit and the scroll bar answer 0, so the dialog keys treat neither as a push button nor
    // as a label.
    EXPECT_EQ(SendMessage(row.Control, WM_GETDLGCODE, 0, 0), row.Code) << row.Name;
  }
}

TEST_F(MainDialogTest, keys_of_another_dialog_are_not_its_messages) {
  // A second dialog from the ABOUT_BLOKKA template, modeless and without owner, whose OK button is
  // the key's target.
  HWND other = CreateDialogParam(GetModuleInstance(), "ABOUT_BLOKKA", nullptr, nullptr, 0);
  ASSERT_NE(other, nullptr);
  MSG message{GetDlgItem(other, IDOK), WM_KEYDOWN, VK_ESCAPE, 0};
  // IsDialogMessage on the main window refuses an Escape meant for another dialog's control, so
  // the main dialog is not cancelled.
  EXPECT_FALSE(IsDialogMessage(Window, &message));
  EXPECT_TRUE(DialogAlive);
  DestroyWindow(other);
}

}  // namespace
