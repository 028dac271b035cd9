// Tests of the notifications and of the calls on controls: SetDlgItemText and typing,
// nesting, focus, clicks, GetDlgItemText limits, the text's encoding, SetScrollPos repaints,
// BM_SETSTATE, cursor.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstring>

#include "window_test_support.h"

namespace {

using Log = std::vector<Notification>;

// One write: the text already in the field and the text then written. The cases include writing
// the same text again.
struct WriteRow {
  const char* Name;
  const char* Before;
  const char* Written;
};

class SetDlgItemTextNotifies : public MainDialogTest,
                               public testing::WithParamInterface<WriteRow> {};

// Both notifications arrive, even when the text does not change, and they arrive before
// SetDlgItemText returns, so the log can be checked right after the call.
TEST_P(SetDlgItemTextNotifies, update_then_change_before_it_returns) {
  // The first write sets the starting text; its own notifications are cleared next.
  SetDlgItemText(Window, IDC_OUTPUT, GetParam().Before);
  Log.clear();
  ASSERT_TRUE(SetDlgItemText(Window, IDC_OUTPUT, GetParam().Written));
  EXPECT_EQ(Log, (::Log{{IDC_OUTPUT, EN_UPDATE}, {IDC_OUTPUT, EN_CHANGE}}));
  EXPECT_EQ(TextOf(Window, IDC_OUTPUT), GetParam().Written);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Writes, SetDlgItemTextNotifies,
    testing::Values(WriteRow{"new_text", "", "README.BLK"},
                    WriteRow{"unchanged_empty_text", "", ""},
                    WriteRow{"unchanged_text", "*.BLK", "*.BLK"},
                    WriteRow{"cleared_text", "abc", ""},
                    WriteRow{"latin1_text", "", "CAF\xC9.TXT"}),
    [](const testing::TestParamInfo<WriteRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, handler_that_writes_another_field_nests_its_notifications) {
  // The handler writes the output field from inside the input field's EN_UPDATE.
  Dialog->OnNotification = [](RecordingDialog& dialog, RTMessage message) {
    if (LOWORD(message.WParam) == IDC_INPUT && HIWORD(message.WParam) == EN_UPDATE) {
      SetDlgItemText(dialog.HWindow, IDC_OUTPUT, "*.BLK");
    }
  };
  SetDlgItemText(Window, IDC_INPUT, "*.*");
  // The output field's pair falls entirely between the input field's EN_UPDATE and EN_CHANGE: the
  // inner write finishes before the outer one goes on.
  EXPECT_EQ(Log, (::Log{{IDC_INPUT, EN_UPDATE},
                        {IDC_OUTPUT, EN_UPDATE},
                        {IDC_OUTPUT, EN_CHANGE},
                        {IDC_INPUT, EN_CHANGE}}));
  EXPECT_EQ(TextOf(Window, IDC_OUTPUT), "*.BLK");
}

TEST_F(MainDialogTest, handler_reading_its_field_sees_the_new_text) {
  std::string seen;
  Dialog->OnNotification = [&seen](RecordingDialog& dialog, RTMessage message) {
    // Reading during EN_UPDATE already gives the new text.
    if (HIWORD(message.WParam) == EN_UPDATE) seen = TextOf(dialog.HWindow, LOWORD(message.WParam));
  };
  SetDlgItemText(Window, IDC_INPUT, "readme.txt");
  EXPECT_EQ(seen, "readme.txt");
}

TEST_F(MainDialogTest, handler_may_destroy_the_dialog_between_update_and_change) {
  Dialog->OnNotification = [](RecordingDialog& dialog, RTMessage message) {
    // Destroys the dialog from within the first notification.
    if (HIWORD(message.WParam) == EN_UPDATE) dialog.ShutDownWindow(IDCANCEL);
  };
  SetDlgItemText(Window, IDC_INPUT, "x");
  // No EN_CHANGE follows once the dialog is gone.
  EXPECT_EQ(Log, (::Log{{IDC_INPUT, EN_UPDATE}}));
  EXPECT_FALSE(DialogAlive);
  EXPECT_FALSE(IsWindow(Window));
}

// One typing case: starting text, keys sent, resulting text and the number of edits.
struct TypingRow {
  const char* Name;
  const char* Before;
  std::vector<Qt::Key> Keys;
  const char* After;
  int Edits;  // each edit notifies EN_UPDATE then EN_CHANGE
};

class TypingNotifies : public MainDialogTest, public testing::WithParamInterface<TypingRow> {};

TEST_P(TypingNotifies, once_per_edit_from_the_widget) {
  SetDlgItemText(Window, IDC_INPUT, GetParam().Before);
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(Window, IDC_INPUT));
  // The cursor is put at the end, so letters are appended and Backspace removes the last one: "ab"
  // with Backspace gives "a".
  edit->setCursorPosition(static_cast<int>(std::strlen(GetParam().Before)));
  Log.clear();
  for (Qt::Key key : GetParam().Keys) QTest::keyClick(edit, key);
  ::Log expected;
  // Builds the expected log as one EN_UPDATE, EN_CHANGE pair per edit. Two letters give four
  // entries; keys that change nothing give an empty log.
  for (int i = 0; i < GetParam().Edits; ++i) {
    expected.push_back({IDC_INPUT, EN_UPDATE});
    expected.push_back({IDC_INPUT, EN_CHANGE});
  }
  EXPECT_EQ(Log, expected);
  EXPECT_EQ(TextOf(Window, IDC_INPUT), GetParam().After);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TypingNotifies,
    testing::Values(
        TypingRow{"two_letters", "", {Qt::Key_A, Qt::Key_B}, "ab", 2},
        TypingRow{"backspace", "ab", {Qt::Key_Backspace}, "a", 1},
        TypingRow{"backspace_in_empty_field_edits_nothing", "", {Qt::Key_Backspace}, "", 0},
        TypingRow{"cursor_keys_edit_nothing", "ab", {Qt::Key_Left, Qt::Key_Home}, "ab", 0}),
    [](const testing::TestParamInfo<TypingRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, focus_changes_notify_kill_then_set) {
  SetFocus(GetDlgItem(Window, IDC_OUTPUT));
  // The fixture starts with focus on the input field, so moving it logs the input's EN_KILLFOCUS
  // first.
  EXPECT_EQ(Log, (::Log{{IDC_INPUT, EN_KILLFOCUS}, {IDC_OUTPUT, EN_SETFOCUS}}));
  Log.clear();
  SetFocus(GetDlgItem(Window, IDC_BROWSE));
  // A button gaining focus adds no entry; only the edit field's EN_KILLFOCUS is logged.
  EXPECT_EQ(Log, (::Log{{IDC_OUTPUT, EN_KILLFOCUS}}));
  EXPECT_EQ(FocusedId(), IDC_BROWSE);
}

TEST_F(MainDialogTest, button_click_notifies_bn_clicked) {
  QTest::mouseClick(WidgetOf(Window, IDC_ABOUT), Qt::LeftButton);
  EXPECT_EQ(Clicks(), (std::vector<int>{IDC_ABOUT}));
}

// One read: the field's text, the buffer size passed, and the bytes that must come back.
struct LimitRow {
  const char* Name;
  std::string Text;
  int Size;
  std::string Read;
};

class GetDlgItemTextLimit : public MainDialogTest, public testing::WithParamInterface<LimitRow> {};

TEST_P(GetDlgItemTextLimit, copies_at_most_size_minus_one) {
  SetDlgItemText(Window, IDC_INPUT, GetParam().Text.c_str());
  char buffer[512];
  // Filled with '#' so that a byte written past Size shows up at buffer[Size].
  std::memset(buffer, '#', sizeof buffer);
  UINT copied = GetDlgItemText(Window, IDC_INPUT, buffer, GetParam().Size);
  // The count excludes the null: 300 x with a size of 255 gives 254.
  EXPECT_EQ(copied, GetParam().Read.size());
  // The string stops at the null GetDlgItemText writes after the copied bytes.
  EXPECT_EQ(std::string(buffer), GetParam().Read);
  EXPECT_EQ(buffer[GetParam().Size], '#') << "wrote beyond size";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sizes, GetDlgItemTextLimit,
    testing::Values(LimitRow{"fits", "readme.txt", 255, "readme.txt"},
                    LimitRow{"empty_field", "", 255, ""},
                    LimitRow{"cut_at_254_of_300", std::string(300, 'x'), 255, std::string(254, 'x')},
                    LimitRow{"exactly_size_minus_one", "abcd", 5, "abcd"},
                    LimitRow{"one_more_than_fits", "abcde", 5, "abcd"},
                    LimitRow{"size_one_gives_empty", "abc", 1, ""},
                    LimitRow{"sequence_never_cut", "a\u00E9", 3, "a"},
                    LimitRow{"whole_sequence_fits", "a\u00E9", 4, "a\u00E9"},
                    LimitRow{"stray_byte_is_one", "\xE9\xE9", 2, "\xE9"}),
    [](const testing::TestParamInfo<LimitRow>& row) { return std::string(row.param.Name); });
// clang-format on

struct EncodingRow {
  const char* Name;
  std::string Bytes;
  // The UTF-16 text the line edit must show for Bytes.
  const char16_t* Shown;
};

// Lets gtest print a row by its name instead of by its bytes, some of which are not UTF-8.
void PrintTo(const EncodingRow& row, std::ostream* out) {
  *out << row.Name;
}

class WindowTextEncoding : public MainDialogTest,
                           public testing::WithParamInterface<EncodingRow> {};

// Bytes go in as UTF-8, the widget shows them decoded, and reading back gives the original bytes,
// malformed ones included.
TEST_P(WindowTextEncoding, shows_utf8_and_reads_back_the_same_bytes) {
  const EncodingRow& row = GetParam();
  SetDlgItemText(Window, IDC_INPUT, row.Bytes.c_str());
  // Each byte outside a well-formed sequence shows as 0xDC00 plus the byte, so 0xE9 becomes
  // U+DCE9; that mapping lets the byte read back unchanged.
  EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(Window, IDC_INPUT))->text(),
            QStringView(row.Shown).toString());
  EXPECT_EQ(SendDlgItemMessage(Window, IDC_INPUT, WM_GETTEXTLENGTH, 0, 0),
            static_cast<LRESULT>(row.Bytes.size()));
  EXPECT_EQ(TextOf(Window, IDC_INPUT), row.Bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, WindowTextEncoding,
    testing::Values(
        EncodingRow{"ascii", "README.TXT", u"README.TXT"},
        EncodingRow{"latin_letters", "CAF\u00C9.TXT", u"CAF\u00C9.TXT"},
        EncodingRow{"cyrillic", "\u0416\u0423\u0420\u041D\u0410\u041B",
                    u"\u0416\u0423\u0420\u041D\u0410\u041B"},
        EncodingRow{"cjk", "\u65E5\u672C", u"\u65E5\u672C"},
        EncodingRow{"beyond_the_basic_plane", "\U00010400.TXT", u"\U00010400.TXT"},
        // Each byte outside a well-formed sequence is a mark of its own.
        EncodingRow{"latin1_byte", "CAF\xE9.TXT", u"CAF\xDCE9.TXT"},
        EncodingRow{"overlong_form", "\xC0\xAF", u"\xDCC0\xDCAF"},
        EncodingRow{"encoded_surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        EncodingRow{"sequence_cut_short", "\xE6\x97.", u"\xDCE6\xDC97."},
        EncodingRow{"stray_byte_then_a_letter", "\xFF\u00E9", u"\xDCFF\u00E9"}),
    [](const testing::TestParamInfo<EncodingRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, typed_letters_read_back_as_utf8) {
  QWidget* field = WidgetOf(Window, IDC_INPUT);
  field->setFocus();
  // Key events that carry the letter, as a keyboard layout with these keys gives them.
  for (QChar letter : QStringView(u"caf\u00E9 \u0436")) {
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(letter), Qt::NoModifier);
  }
  // Read back as UTF-8, where each of the two non-ASCII letters takes two bytes.
  EXPECT_EQ(TextOf(Window, IDC_INPUT), "caf\u00E9 \u0436");
}

TEST_F(MainDialogTest, reading_a_missing_control_gives_empty_text) {
  // The buffer starts filled, so the check shows that a missing control still leaves an empty,
  // terminated string.
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(GetDlgItemText(Window, 999, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  // No control has id 999, so the write reports failure.
  EXPECT_FALSE(SetDlgItemText(Window, 999, "x"));
}

// One step: the position set, the redraw flag, the previous position SetScrollPos must return, and
// the paints expected.
struct ScrollStep {
  const char* Name;
  int Position;
  BOOL Redraw;
  int Old;
  int Paints;
};

TEST_F(MainDialogTest, set_scroll_pos_repaints_at_once_and_only_on_change) {
  HWND bar = GetDlgItem(Window, IDC_PROGRESS);
  // The bar starts disabled (enable_window_returns_whether_it_was_disabled checks this) and is
  // enabled here.
  EnableWindow(bar, TRUE);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  // Delivers events posted during setup, so they do not count in the counter made next.
  QCoreApplication::sendPostedEvents();
  PaintCounter counter(GetWindowWidget(bar));
  // The paint count is checked with no event processing in between, so a paint must happen inside
  // the call. 10 from 0 paints once; 10 again paints nothing; 12 without redraw paints nothing;
  // 150 is clamped to 100, which is unchanged, so nothing is painted.
  const ScrollStep steps[] = {
      {"first_move", 10, TRUE, 0, 1},    {"same_position", 10, TRUE, 10, 0},
      {"next_percent", 11, TRUE, 10, 1}, {"without_redraw", 12, FALSE, 11, 0},
      {"full", 100, TRUE, 12, 1},        {"beyond_range_clamped", 150, TRUE, 100, 0},
  };
  for (const ScrollStep& step : steps) {
    counter.Paints = 0;
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, step.Position, step.Redraw), step.Old) << step.Name;
    EXPECT_EQ(counter.Paints, step.Paints) << step.Name;
  }
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
  int minimum = -1, maximum = -1;
  GetScrollRange(bar, SB_CTL, &minimum, &maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 100);
  EXPECT_EQ(SetScrollPos(bar, 0 /* SB_HORZ: the window's own bar, which dialogs lack */, 5, TRUE),
            0);
}

// The bar paints itself with a clip, which keeps Qt's fills on this thread: the pixels must be
// those of Qt's own scroll bar in the same place, at any position, enabled or not.
TEST_F(MainDialogTest, scroll_bar_looks_like_qts_own) {
  HWND bar = GetDlgItem(Window, IDC_PROGRESS);
  QWidget* drawn = GetWindowWidget(bar);
  // Qt's bar gets the same parent and geometry, so the two grabs can be compared pixel for pixel.
  QScrollBar plain(Qt::Horizontal, drawn->parentWidget());
  plain.setGeometry(drawn->geometry());
  // Qt's bar takes no focus.
  plain.setFocusPolicy(Qt::NoFocus);
  SetScrollRange(bar, SB_CTL, 1, 100, FALSE);
  plain.setRange(1, 100);
  // Covers both the disabled and the enabled look, and positions at both ends of the range and
  // between them.
  for (bool enabled : {false, true}) {
    EnableWindow(bar, enabled);
    plain.setEnabled(enabled);
    for (int position : {1, 2, 37, 99, 100}) {
      SetScrollPos(bar, SB_CTL, position, TRUE);
      plain.setValue(position);
      QImage mine = drawn->grab().toImage();
      QImage qts = plain.grab().toImage();
      EXPECT_FALSE(mine.isNull());
      EXPECT_EQ(mine, qts) << "enabled " << enabled << ", position " << position;
    }
  }
}

// Under the mouse too: the slider held down looks as in Qt's own bar.
TEST_F(MainDialogTest, scroll_bar_under_the_mouse_looks_like_qts_own) {
  HWND bar = GetDlgItem(Window, IDC_PROGRESS);
  QWidget* drawn = GetWindowWidget(bar);
  QScrollBar plain(Qt::Horizontal, drawn->parentWidget());
  // Placed below the drawn bar so the two do not overlap, and shown so it receives the mouse
  // events.
  plain.setGeometry(drawn->geometry().translated(0, drawn->height() + 10));
  plain.setFocusPolicy(Qt::NoFocus);
  plain.show();
  EnableWindow(bar, TRUE);
  SetScrollRange(bar, SB_CTL, 1, 100, FALSE);
  plain.setRange(1, 100);
  SetScrollPos(bar, SB_CTL, 50, TRUE);
  plain.setValue(50);
  // The middle of the bar, where the slider sits at position 50 of the range 1 to 100.
  const QPoint slider(drawn->width() / 2, drawn->height() / 2);
  // Presses on the slider, grabs the image while it is held, then releases, and returns the held
  // image.
  auto held = [&](QWidget* widget) {
    QTest::mouseMove(widget, slider);
    QTest::mousePress(widget, Qt::LeftButton, {}, slider);
    QImage image = widget->grab().toImage();
    QTest::mouseRelease(widget, Qt::LeftButton, {}, slider);
    return image;
  };
  QImage qtsHeld = held(&plain);
  // The held image must differ from the released one; otherwise the comparison below would prove
  // nothing.
  EXPECT_NE(qtsHeld, plain.grab().toImage()) << "Qt's bar shows its slider held down";
  EXPECT_EQ(held(drawn), qtsHeld);
  // Pressing and releasing on the slider leaves the position unchanged.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
}

TEST_F(MainDialogTest, bm_setstate_draws_the_button_pressed_and_released) {
  HWND ok = GetDlgItem(Window, IDOK);
  auto* button = qobject_cast<QPushButton*>(GetWindowWidget(ok));
  PaintCounter counter(button);
  // The pressed state is set by message, not by a click, and the counter shows the button was
  // painted during the call.
  SendMessage(ok, BM_SETSTATE, 1, 0);
  EXPECT_TRUE(button->isDown());
  EXPECT_TRUE(IsWindowEnabled(ok));
  EXPECT_GE(counter.Paints, 1) << "drawn pressed at once";
  SendMessage(ok, BM_SETSTATE, 0, 0);
  EXPECT_FALSE(button->isDown());
  // Setting the state sends no BN_CLICKED or other notification.
  EXPECT_TRUE(Log.empty()) << "the state is no click";
}

TEST_F(MainDialogTest, enable_window_returns_whether_it_was_disabled) {
  HWND bar = GetDlgItem(Window, IDC_PROGRESS);
  // EnableWindow returns TRUE only when the window was disabled before: the first enable returns
  // TRUE, a second enable returns FALSE, and disabling an enabled bar returns FALSE.
  EXPECT_FALSE(IsWindowEnabled(bar));
  EXPECT_TRUE(EnableWindow(bar, TRUE));
  EXPECT_TRUE(IsWindowEnabled(bar));
  EXPECT_FALSE(EnableWindow(bar, TRUE));
  EXPECT_FALSE(EnableWindow(bar, FALSE));
  EXPECT_FALSE(IsWindowEnabled(bar));
}

TEST_F(MainDialogTest, set_cursor_shows_the_wait_cursor_and_returns_the_previous) {
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_NE(wait, nullptr);
  // Setting the wait cursor installs Qt's override cursor; the previous cursor is the arrow
  // handle.
  HCURSOR previous = SetCursor(wait);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(SetCursor(previous), wait);
  // Restoring the arrow removes the override instead of stacking another one.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(previous, LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(MainDialogTest, invalidate_rect_repaints_the_whole_window) {
  QCoreApplication::sendPostedEvents();
  PaintCounter counter(GetWindowWidget(Window));
  // A null rect invalidates the whole window.
  EXPECT_TRUE(InvalidateRect(Window, nullptr, TRUE));
  QCoreApplication::sendPostedEvents();
  // After posted events are delivered, the whole window has painted exactly once.
  EXPECT_EQ(counter.Paints, 1);
}

}  // namespace
