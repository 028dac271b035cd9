// Tests of the calls that control libraries use: classes registered with their factories in the
// one class registry, the class defaults, the default window procedure and a window's widget.
#include "control_library.h"

#include <QFrame>
#include <QLabel>
#include <string>
#include <vector>

#include "window_probe.h"
#include "window_test_support.h"

namespace {

QWidget* MakeFramePanel(const ControlTemplate&, QWidget* dialog) {
  return new QFrame(dialog);
}

QWidget* MakeLabelPanel(const ControlTemplate&, QWidget* dialog) {
  return new QLabel(dialog);
}

LRESULT IgnoreMessage(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

TEST(ControlClasses, keep_their_factory_in_their_registry_entry) {
  WNDCLASS panelClass = DefaultWindowClass("TestPanel", IgnoreMessage);
  EXPECT_FALSE(RegisterControlClass(&panelClass, nullptr)) << "a control class needs a factory";
  WNDCLASS found;
  EXPECT_FALSE(GetClassInfo(nullptr, "TestPanel", &found));

  ASSERT_TRUE(RegisterControlClass(&panelClass, MakeFramePanel));
  EXPECT_TRUE(GetClassInfo(nullptr, "TESTPANEL", &found));
  EXPECT_EQ(GetClassFactory("testpanel"), &MakeFramePanel);
  EXPECT_FALSE(RegisterControlClass(&panelClass, MakeLabelPanel));
  EXPECT_FALSE(RegisterClass(&panelClass));
  EXPECT_EQ(GetClassFactory("TestPanel"), &MakeFramePanel) << "a refused name keeps its factory";

  // Unregistering takes the factory with the class: a new class of the name starts without one.
  ASSERT_TRUE(UnregisterClass("TestPanel", nullptr));
  EXPECT_EQ(GetClassFactory("TestPanel"), nullptr);
  ASSERT_TRUE(RegisterClass(&panelClass));
  EXPECT_EQ(GetClassFactory("TestPanel"), nullptr);
  ASSERT_TRUE(UnregisterClass("TestPanel", nullptr));
  ASSERT_TRUE(RegisterControlClass(&panelClass, MakeLabelPanel));
  EXPECT_EQ(GetClassFactory("TestPanel"), &MakeLabelPanel);
  EXPECT_TRUE(UnregisterClass("TestPanel", nullptr));

  EXPECT_EQ(GetClassFactory("NoSuchClass"), nullptr);
  EXPECT_EQ(GetClassFactory(nullptr), nullptr);
}

// The built-in classes are in the registry from the start, as a library's are once it has
// registered them. ctest runs each test in a process of its own: here no dialog was made yet.
TEST(BuiltinControls, are_registered_before_the_first_dialog) {
  ASSERT_EQ(CountOpenWindows(), 0);
  for (const char* name : {"Edit", "Button", "Static", "ScrollBar", "ListBox"}) {
    WNDCLASS found;
    EXPECT_TRUE(GetClassInfo(nullptr, name, &found)) << name;
    EXPECT_NE(GetClassFactory(name), nullptr) << name;
  }
}

// Each registered class, the layer's own and the program's, as the class defaults make it.
struct ClassRow {
  const char* Name;
  int WindowExtra;
};

void PrintTo(const ClassRow& row, std::ostream* out) {
  *out << row.Name;
}

class RegisteredClasses : public MainDialogTest, public testing::WithParamInterface<ClassRow> {};

TEST_P(RegisteredClasses, start_from_the_class_defaults) {
  WNDCLASS defaults = DefaultWindowClass(GetParam().Name, IgnoreMessage);
  WNDCLASS registered;
  ASSERT_TRUE(GetClassInfo(nullptr, GetParam().Name, &registered));
  EXPECT_EQ(registered.style, defaults.style);
  EXPECT_EQ(registered.hCursor, LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(registered.hbrBackground, defaults.hbrBackground);
  EXPECT_EQ(registered.cbWndExtra, GetParam().WindowExtra);
}

INSTANTIATE_TEST_SUITE_P(LayerAndProgram, RegisteredClasses,
                         testing::Values(ClassRow{"Edit", 0}, ClassRow{"Button", 0},
                                         ClassRow{"Static", 0}, ClassRow{"ScrollBar", 0},
                                         ClassRow{"ListBox", 0}, ClassRow{"#32770", DLGWINDOWEXTRA},
                                         ClassRow{"Blokka", DLGWINDOWEXTRA}),
                         [](const testing::TestParamInfo<ClassRow>& row) {
                           std::string name = row.param.Name;
                           return name == "#32770" ? std::string("dialog") : name;
                         });

// The window text that the default procedure keeps, read back through buffers of a given size.
// The main dialog's scroll bar passes its text to the default procedure.
struct TextRow {
  const char* Name;
  const char* Text;
  int BufferSize;
  int Copied;
  const char* Read;
  int Length;
};

void PrintTo(const TextRow& row, std::ostream* out) {
  *out << row.Name;
}

class DefaultWindowText : public MainDialogTest, public testing::WithParamInterface<TextRow> {};

TEST_P(DefaultWindowText, is_kept_and_answered) {
  const TextRow& row = GetParam();
  HWND bar = GetDlgItem(Window, 110);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(SetWindowText(bar, row.Text));
  char buffer[16] = "untouched";
  EXPECT_EQ(GetWindowText(bar, buffer, row.BufferSize), row.Copied);
  EXPECT_STREQ(buffer, row.Read);
  EXPECT_EQ(SendMessage(bar, WM_GETTEXTLENGTH, 0, 0), row.Length);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScrollBar, DefaultWindowText,
    testing::Values(TextRow{"whole", "Working", 16, 7, "Working", 7},
                    TextRow{"cut_to_the_buffer", "Working", 4, 3, "Wor", 7},
                    TextRow{"empty", "", 16, 0, "", 0},
                    TextRow{"null_is_empty", nullptr, 16, 0, "", 0},
                    TextRow{"latin1_byte", "caf\xE9", 16, 4, "caf\xE9", 4},
                    TextRow{"zero_sized_buffer", "Working", 0, 0, "untouched", 7}),
    [](const testing::TestParamInfo<TextRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, default_procedure_starts_from_the_template_text_and_ignores_the_rest) {
  HWND bar = GetDlgItem(Window, 110);
  EXPECT_EQ(TextOf(Window, 110), "Work");
  EXPECT_EQ(DefWindowProc(bar, WM_COMMAND, 0, 0), 0);
  EXPECT_EQ(TextOf(Window, 110), "Work");
  char buffer[8] = "x";
  EXPECT_EQ(DefWindowProc(nullptr, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, "x");
  EXPECT_EQ(DefWindowProc(nullptr, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Lost")), 0);
}

TEST_F(MainDialogTest, window_widget_is_the_widget_that_shows_the_window) {
  for (HWND window : {Window, GetDlgItem(Window, 101), GetDlgItem(Window, 110)}) {
    QWidget* widget = GetWindowWidget(window);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(FindWindowOfWidget(widget), window);
  }
  EXPECT_EQ(GetWindowWidget(nullptr), nullptr);
}

// How a control finds its siblings without the layer's insides: GW_CHILD, then GW_HWNDNEXT.
TEST_F(MainDialogTest, get_window_walks_the_controls_in_template_order) {
  std::vector<HWND> walked;
  for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    walked.push_back(child);
  }
  ASSERT_EQ(walked.size(), 9u);
  EXPECT_EQ(walked, ControlsOf(Window));
  EXPECT_EQ(GetWindow(walked.front(), GW_CHILD), nullptr) << "a control has no controls";
  EXPECT_EQ(GetWindow(Window, GW_HWNDNEXT), nullptr) << "a dialog is no control";
  EXPECT_EQ(GetWindow(nullptr, GW_CHILD), nullptr);
}

}  // namespace
