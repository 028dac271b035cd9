// Tests of the widgets built from templates: geometry in dialog units, control kinds, the
// main window's frame and icon, the About box and file-open templates, creation failures.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "control_library.h"
#include "owl/file_dialog_ids.h"
#include "program_resources.h"
#include "window_class.h"
#include "window_probe.h"
#include "window_test_support.h"

namespace {

// A rectangle in dialog units as the dialog's MapDialogRect gives it in pixels.
QRect Mapped(HWND dialog, int x, int y, int cx, int cy) {
  // The RECT holds right and bottom edges, so the size is turned into edges here and back into a
  // size after mapping; for example 48, 15, 232, 90 becomes the edges 48 and 280 across, 15 and
  // 105 down, before MapDialogRect scales them to pixels.
  RECT rect{x, y, x + cx, y + cy};
  // EXPECT rather than ASSERT because gtest allows ASSERT only in functions that return void; a
  // failed mapping is reported and the unmapped rectangle is returned.
  EXPECT_TRUE(MapDialogRect(dialog, &rect));
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Four dialog units across are one average character, eight down one line of the font.
QSize CharacterCell(HWND dialog) {
  // Only the size of the mapped 4 by 8 rectangle is kept, so comparing two dialogs' cells compares
  // the fonts they measure units in.
  return Mapped(dialog, 0, 0, 4, 8).size();
}

// The parameter is a control's index in the template, which must also be its index in ControlsOf's
// list for the pairing below to mean anything.
class MainGeometry : public MainDialogTest, public testing::WithParamInterface<int> {};

TEST_P(MainGeometry, control_lies_where_map_dialog_rect_puts_its_template_rectangle) {
  const DialogTemplate* dialog = ProgramResources().FindDialog(ToResourceName("Blokka"));
  ASSERT_NE(dialog, nullptr);
  // The template control and the window at the same index are paired, which holds only while the
  // dialog creates its controls in template order.
  const ControlTemplate& control = dialog->Controls[static_cast<std::size_t>(GetParam())];
  QWidget* widget = GetWindowWidget(ControlsOf(Window)[static_cast<std::size_t>(GetParam())]);
  EXPECT_EQ(widget->geometry(), Mapped(Window, control.X, control.Y, control.Cx, control.Cy));
}

// Range's end is exclusive, so the indices are 0 to 8, one for each of the main dialog's nine
// controls.
INSTANTIATE_TEST_SUITE_P(EveryControl, MainGeometry, testing::Range(0, 9));

TEST_F(MainDialogTest, main_window_has_the_size_of_its_template_in_a_system_sized_cell) {
  // The stand-in for the 16-point "system" font: a cell of about 8 by 16 pixels.
  QSize cell = CharacterCell(Window);
  // Ranges rather than exact pixels, so the check holds for any cell within a few pixels of the
  // expected size.
  EXPECT_GE(cell.width(), 5);
  EXPECT_LE(cell.width(), 9);
  EXPECT_GE(cell.height(), 12);
  EXPECT_LE(cell.height(), 18);
  // The template's 48, 15 position has no part in the size; only the 232 by 90 units are mapped
  // and compared.
  EXPECT_EQ(GetWindowWidget(Window)->size(), Mapped(Window, 48, 15, 232, 90).size());
  // Whole characters need no rounding: 232 units across are 58 of them.
  EXPECT_EQ(GetWindowWidget(Window)->width(), 58 * cell.width());
}

TEST_F(MainDialogTest, each_dialog_measures_units_in_its_own_font) {
  // Created with no owner and no dialog procedure, only to read how it maps its units; it is
  // destroyed at the end of the test.
  HWND about = CreateDialogParam(GetModuleInstance(), "ABOUT_BLOKKA", nullptr, nullptr, 0);
  ASSERT_NE(about, nullptr);
  QSize aboutCell = CharacterCell(about);
  QSize mainCell = CharacterCell(Window);
  // Heights must differ because the point sizes do, while average widths may round to the same
  // pixel count, hence only LE across.
  EXPECT_LT(aboutCell.height(), mainCell.height()) << "FONT 14 is smaller than FONT 16";
  EXPECT_LE(aboutCell.width(), mainCell.width());
  DestroyWindow(about);
}

// Id is looked up with WidgetOf; QtClass is checked with inherits, so a subclass of the named Qt
// class also passes; TabStop is compared with whether the focus policy holds the Qt::TabFocus bit.
struct KindRow {
  const char* Name;
  int Id;
  const char* QtClass;
  bool TabStop;
  bool Enabled;
};

class MainControlKind : public MainDialogTest, public testing::WithParamInterface<KindRow> {};

TEST_P(MainControlKind, is_made_by_its_class) {
  QWidget* widget = WidgetOf(Window, GetParam().Id);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->inherits(GetParam().QtClass)) << widget->metaObject()->className();
  // Only the tab bit is tested, so Qt::TabFocus and Qt::StrongFocus both count as a tab stop.
  EXPECT_EQ((widget->focusPolicy() & Qt::TabFocus) != 0, GetParam().TabStop);
  EXPECT_EQ(widget->isEnabled(), GetParam().Enabled);
  EXPECT_TRUE(widget->isVisible());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Main, MainControlKind,
    testing::Values(KindRow{"input_edit", IDC_INPUT, "QLineEdit", true, true},
                    KindRow{"browse_button", IDC_BROWSE, "QPushButton", true, true},
                    KindRow{"output_edit", IDC_OUTPUT, "QLineEdit", true, true},
                    KindRow{"ok_button", IDOK, "QPushButton", true, true},
                    KindRow{"about_button", IDC_ABOUT, "QPushButton", true, true},
                    KindRow{"progress_bar_disabled", IDC_PROGRESS, "QScrollBar", false, false},
                    KindRow{"exit_button", IDCANCEL, "QPushButton", true, true}),
    [](const testing::TestParamInfo<KindRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, controls_show_their_template_styles) {
  // qobject_cast gives null when the widget is of another class, so the ASSERTs stop the test
  // before a member is called on a wrong kind.
  auto* input = qobject_cast<QLineEdit*>(WidgetOf(Window, IDC_INPUT));
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->hasFrame());
  auto* ok = qobject_cast<QPushButton*>(WidgetOf(Window, IDOK));
  auto* browse = qobject_cast<QPushButton*>(WidgetOf(Window, IDC_BROWSE));
  ASSERT_TRUE(ok && browse);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(browse->isDefault());
  // The ampersand stays in the button text as the template writes it.
  EXPECT_EQ(browse->text(), "&Browse");
  EXPECT_TRUE(browse->shortcut().isEmpty()) << "mnemonics belong to IsDialogMessage";
  auto* bar = qobject_cast<QScrollBar*>(WidgetOf(Window, IDC_PROGRESS));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->orientation(), Qt::Horizontal);
  // The first control has no id in the template, so it is reached by its position rather than by
  // GetDlgItem.
  auto* inputLabel = qobject_cast<QLabel*>(GetWindowWidget(ControlsOf(Window)[0]));
  ASSERT_NE(inputLabel, nullptr);
  EXPECT_EQ(inputLabel->text(), "INPUT  File:");
  // alignment is a set of flags, so only the right-alignment bit is asked for.
  EXPECT_TRUE(inputLabel->alignment() & Qt::AlignRight);
  EXPECT_EQ(TextOf(Window, IDC_PROGRESS), "Work");
  char className[32];
  // The main dialog reports the program's own registered class, not the dialog class, while the
  // progress control keeps the class its template names.
  GetClassName(Window, className, sizeof className);
  EXPECT_STREQ(className, "Blokka");
  GetClassName(GetDlgItem(Window, IDC_PROGRESS), className, sizeof className);
  EXPECT_STREQ(className, "ScrollBar");
}

TEST_F(MainDialogTest, main_window_resizes_by_its_border_without_moving_controls) {
  QWidget* window = GetWindowWidget(Window);
  Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->windowTitle(), "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]");
  // Unequal minimum and maximum sizes let the frame be resized; the About box test checks the
  // opposite.
  EXPECT_NE(window->minimumSize(), window->maximumSize());
  QRect okBefore = WidgetOf(Window, IDOK)->geometry();
  // 60 by 30 pixels beyond the start size; the OK button must keep the geometry the template gave
  // it, since nothing lays the controls out again on resize.
  QSize larger = window->size() + QSize(60, 30);
  window->resize(larger);
  EXPECT_EQ(window->size(), larger);
  EXPECT_EQ(WidgetOf(Window, IDOK)->geometry(), okBefore);
}

TEST_F(MainDialogTest, minimised_main_window_shows_the_class_icon) {
  // Icon names compare without regard to case, so "blokka" gives the same handle; a name with no
  // icon gives null.
  HICON icon = LoadIcon(GetModuleInstance(), "BLOKKA");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(GetModuleInstance(), "blokka"), icon);
  EXPECT_EQ(IconPixmap(icon).size(), QSize(32, 32));
  QIcon windowIcon = GetWindowWidget(Window)->windowIcon();
  ASSERT_FALSE(windowIcon.isNull());
  // Compared as images, since QImage compares by pixels.
  EXPECT_EQ(windowIcon.pixmap(32, 32).toImage(), IconPixmap(icon).toImage());
  EXPECT_EQ(LoadIcon(GetModuleInstance(), "NO_SUCH_ICON"), nullptr);
}

// Built on WindowTest rather than MainDialogTest, so no main dialog exists and each test creates
// the templates it needs.
class TemplateDialog : public WindowTest {
 protected:
  HWND Create(LPCSTR name) {
    HWND dialog = CreateDialogParam(GetModuleInstance(), name, nullptr, nullptr, 0);
    // A null handle is returned without showing, so tests can check a failed creation.
    if (dialog) ShowWindow(dialog, SW_SHOW);
    return dialog;
  }
};

TEST_F(TemplateDialog, about_box_shows_icon_and_plain_text_lines) {
  HWND about = Create("ABOUT_BLOKKA");
  ASSERT_NE(about, nullptr);
  // Index 0 is the icon and index 2 the text line; index 1 is not examined.
  auto* icon = qobject_cast<QLabel*>(GetWindowWidget(ControlsOf(about)[0]));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
  EXPECT_EQ(icon->size(), QSize(32, 32));
  auto* text = qobject_cast<QLabel*>(GetWindowWidget(ControlsOf(about)[2]));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  // Three line breaks are four lines, split by \n only and with no carriage return left in the
  // text.
  EXPECT_EQ(text->text().count(QLatin1Char('\n')), 3);
  EXPECT_FALSE(text->text().contains(QLatin1Char('\r')));
  EXPECT_TRUE(text->text().startsWith("Blokka reformatts any pure ASCII text"));
  QWidget* aboutWidget = GetWindowWidget(about);
  // Equal minimum and maximum sizes fix the frame's size.
  EXPECT_EQ(aboutWidget->minimumSize(), aboutWidget->maximumSize()) << "a modal frame";
  EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(about, IDOK))->isDefault());
  DestroyWindow(about);
}

TEST_F(TemplateDialog, file_open_template_underlines_mnemonics_in_the_default_font) {
  // The template is asked for by number, as MAKEINTRESOURCE wraps IDD_FILE_OPEN; its template
  // gives no font size, so the dialog must keep the application's font.
  HWND open = Create(MAKEINTRESOURCE(IDD_FILE_OPEN));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(GetWindowWidget(open)->font(), QApplication::font());
  auto* name = qobject_cast<QLabel*>(GetWindowWidget(ControlsOf(open)[0]));
  ASSERT_NE(name, nullptr);
  // Here the ampersand before n becomes an underlined n in rich text, unlike the main dialog's
  // button text, which keeps its ampersand.
  EXPECT_EQ(name->textFormat(), Qt::RichText);
  EXPECT_EQ(name->text(), "File<u>n</u>ame:");
  auto* folder = qobject_cast<QLabel*>(GetWindowWidget(ControlsOf(open)[2]));
  EXPECT_EQ(folder->text(), "Directory:");
  EXPECT_EQ(GetWindowWidget(open)->windowTitle(), "Input File");
  DestroyWindow(open);
}

TEST_F(TemplateDialog, sorted_list_box_inserts_in_order_without_regard_to_case) {
  HWND open = Create(MAKEINTRESOURCE(IDD_FILE_OPEN));
  ASSERT_NE(open, nullptr);
  // Items go in out of order and with the case pair b.txt and B.txt: the list sorts without case,
  // and b.txt, added first, must stay before B.txt.
  for (const char* item : {"b.txt", "C.TXT", "a.txt", "..", "B.txt"}) {
    SendDlgItemMessage(open, ID_FLIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  std::vector<std::string> items;
  auto count = SendDlgItemMessage(open, ID_FLIST, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // 32 bytes hold each item added above with its terminator.
    char text[32];
    SendDlgItemMessage(open, ID_FLIST, LB_GETTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"..", "a.txt", "b.txt", "B.txt", "C.TXT"}));
  // Right after filling nothing is selected, so LB_GETCURSEL gives LB_ERR; LB_SETCURSEL answers
  // with the index it selected.
  EXPECT_EQ(SendDlgItemMessage(open, ID_FLIST, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendDlgItemMessage(open, ID_FLIST, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendDlgItemMessage(open, ID_FLIST, LB_GETCURSEL, 0, 0), 2);
  DestroyWindow(open);
}

TEST_F(TemplateDialog, unknown_template_gives_no_window) {
  // A name and a number that no template has both give null.
  EXPECT_EQ(Create("NO_SUCH_TEMPLATE"), nullptr);
  EXPECT_EQ(Create(MAKEINTRESOURCE(4)), nullptr);
}

TEST_F(TemplateDialog, template_of_an_unregistered_class_gives_no_window) {
  // With the program's class gone, the main template names a class that no longer exists, so
  // creation fails and leaves no window behind.
  UnregisterClass("Blokka", nullptr);
  EXPECT_EQ(Create("Blokka"), nullptr);
  EXPECT_EQ(CountOpenWindows(), 0);
}

}  // namespace
