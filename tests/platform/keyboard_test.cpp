// Tests of the dialog keyboard interface as data: keys pressed from a focused control, and
// which handlers ran and where the focus went.
#include <QApplication>
#include <QTest>

#include "qt/window.h"
#include "window_test_support.h"

namespace {

struct Keystroke {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

struct KeyRow {
  const char* Name;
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
  Log.clear();
  for (const Keystroke& stroke : row.Keys) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, stroke.Key, stroke.Modifiers);
  }
  EXPECT_EQ(Clicks(), row.Clicks);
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
        KeyRow{"tab_moves_from_input_to_browse", 101, {{Qt::Key_Tab}}, {}, 102},
        KeyRow{"tab_twice_reaches_output", 101, {{Qt::Key_Tab}, {Qt::Key_Tab}}, {}, 105},
        KeyRow{"tab_passes_labels", 102, {{Qt::Key_Tab}}, {}, 105},
        KeyRow{"tab_order_ok_then_about", 105, {{Qt::Key_Tab}, {Qt::Key_Tab}}, {}, 120},
        KeyRow{"tab_skips_the_progress_bar", 120, {{Qt::Key_Tab}}, {}, IDCANCEL},
        KeyRow{"tab_wraps_to_the_first_stop", IDCANCEL, {{Qt::Key_Tab}}, {}, 101},
        KeyRow{"shift_tab_moves_back", 102, {{Qt::Key_Tab, SHIFT}}, {}, 101},
        KeyRow{"backtab_moves_back", 105, {{Qt::Key_Backtab, SHIFT}}, {}, 102},
        KeyRow{"shift_tab_wraps_to_the_last_stop", 101, {{Qt::Key_Tab, SHIFT}}, {}, IDCANCEL},
        KeyRow{"alt_b_clicks_browse", 101, {{Qt::Key_B, ALT}}, {102}, 101},
        KeyRow{"alt_o_clicks_ok", 105, {{Qt::Key_O, ALT}}, {IDOK}, 105},
        KeyRow{"alt_a_clicks_about", 101, {{Qt::Key_A, ALT}}, {120}, 101},
        KeyRow{"alt_q_matches_nothing", 101, {{Qt::Key_Q, ALT}}, {}, 101},
        KeyRow{"alt_x_exits", 101, {{Qt::Key_X, ALT}}, {IDCANCEL}, 0},
        KeyRow{"enter_in_input_runs_ok", 101, {{Qt::Key_Return}}, {IDOK}, 101},
        KeyRow{"keypad_enter_in_output_runs_ok", 105, {{Qt::Key_Enter, Qt::KeypadModifier}}, {IDOK}, 105},
        KeyRow{"enter_on_focused_browse_clicks_browse", 102, {{Qt::Key_Return}}, {102}, 102},
        KeyRow{"enter_on_focused_about_clicks_about", 120, {{Qt::Key_Return}}, {120}, 120},
        KeyRow{"enter_twice_runs_ok_twice", 101, {{Qt::Key_Return}, {Qt::Key_Return}}, {IDOK, IDOK}, 101},
        KeyRow{"space_on_focused_button_clicks_it", 102, {{Qt::Key_Space}}, {102}, 102},
        KeyRow{"escape_exits", 105, {{Qt::Key_Escape}}, {IDCANCEL}, 0}),
    [](const testing::TestParamInfo<KeyRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, letters_without_alt_are_typed_not_mnemonics) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(TextOf(Window, 101), "b");
}

TEST_F(MainDialogTest, disabled_button_ignores_its_mnemonic) {
  EnableWindow(GetDlgItem(Window, 102), FALSE);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(Clicks().empty());
  SetFocus(GetDlgItem(Window, 101));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(FocusedId(), 105) << "a disabled control is no tab stop";
}

TEST_F(MainDialogTest, keys_of_another_dialog_are_not_its_messages) {
  HWND other = CreateDialogParam(GetModuleInstance(), "ABOUT_BLOKKA", nullptr, nullptr, 0);
  ASSERT_NE(other, nullptr);
  MSG message{GetDlgItem(other, IDOK), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_FALSE(IsDialogMessage(Window, &message));
  EXPECT_TRUE(DialogAlive);
  DestroyWindow(other);
}

}  // namespace
