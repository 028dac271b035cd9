// Tests that a library can add window classes through the public calls: the BWCC templates,
// whose dialog classes and "BorShade" frames are registered here as libbwcc would, build.
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

#include "control_library.h"
#include "tab_stops.h"
#include "window_class.h"
#include "window_probe.h"
#include "window_test_support.h"

namespace {

int LibraryProcedureCalls = 0;

// A library's dialog procedure: its own drawing aside, the default dialog processing.
LRESULT LibraryDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ++LibraryProcedureCalls;
  return DefDlgProc(dialog, message, wParam, lParam);
}

QWidget* MakeFrame(const ControlTemplate& control, QWidget* dialog) {
  auto* frame = new QFrame(dialog);
  frame->setFrameStyle(QFrame::Panel |
                       ((control.Style & 0xF) == 1 ? QFrame::Sunken : QFrame::Raised));
  // Frames lie beneath the controls they surround, whatever their place in the template.
  frame->lower();
  return frame;
}

// The frame class as a library registers it: its widgets from MakeFrame, its window text kept
// by the default window procedure.
bool RegisterFrameClass() {
  WNDCLASS frameClass = DefaultWindowClass("BorShade", DefWindowProc);
  return RegisterControlClass(&frameClass, MakeFrame) != FALSE;
}

void RegisterLibraryClasses() {
  static const bool registered = [] {
    WNDCLASS dialogClass = DefaultDialogClass("bordlg", LibraryDialogProcedure);
    return RegisterClass(&dialogClass) && RegisterFrameClass();
  }();
  EXPECT_TRUE(registered);
}

// The BWCC build's main dialog: class "bordlg_MainWinDlg" with the library's procedure.
class LibraryMainDialog : public RecordingDialog {
 public:
  using RecordingDialog::RecordingDialog;
  LPCSTR GetClassName() override { return "bordlg_MainWinDlg"; }
  void GetWindowClass(WNDCLASS& windowClass) override {
    RecordingDialog::GetWindowClass(windowClass);
    windowClass.lpfnWndProc = LibraryDialogProcedure;
  }
};

class LibraryClasses : public WindowTest {
 protected:
  void SetUp() override { RegisterLibraryClasses(); }
  TestApplication App;
  std::vector<Notification> Log;
};

TEST_F(LibraryClasses, bwcc_main_dialog_builds_with_frames_and_its_own_tab_order) {
  auto* dialog = new LibraryMainDialog(nullptr, "Blokka", &Log);
  ASSERT_TRUE(dialog->Create());
  HWND window = dialog->HWindow;
  QApplication::setActiveWindow(GetWindowWidget(window));
  QCoreApplication::processEvents();
  char className[32];
  GetClassName(window, className, sizeof className);
  EXPECT_STREQ(className, "bordlg_MainWinDlg");
  EXPECT_EQ(GetWindowWidget(window)->windowTitle(),
            "BLOKKA v1.0g  Text Re-Formatter  [BWCC Version]");
  EXPECT_TRUE(qobject_cast<QFrame*>(WidgetOf(window, IDC_INPUT_FRAME)))
      << "the frame class's factory made it";
  EXPECT_FALSE(qobject_cast<QLineEdit*>(WidgetOf(window, IDC_INPUT))->hasFrame());
  HWND frame = GetDlgItem(window, IDC_INPUT_FRAME);
  EXPECT_TRUE(SetWindowText(frame, "Input"));
  EXPECT_EQ(TextOf(window, IDC_INPUT_FRAME), "Input")
      << "the default window procedure keeps the text";

  ExpectTabOrder(window, BWCC_MAIN_TAB_STOPS);

  LibraryProcedureCalls = 0;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_GT(LibraryProcedureCalls, 0) << "the dialog's messages pass the library's procedure";
  EXPECT_EQ(Log.back(), (Notification{IDOK, BN_CLICKED}));
  delete dialog;
}

// A class registered without a factory has a procedure but no widget: a template that uses it
// makes no dialog, also where the name once had a factory.
TEST_F(LibraryClasses, frame_class_without_a_factory_makes_no_dialog) {
  ASSERT_TRUE(UnregisterClass("BorShade", nullptr));
  WNDCLASS frameClass = DefaultWindowClass("BorShade", DefWindowProc);
  ASSERT_TRUE(RegisterClass(&frameClass));
  auto* dialog = new LibraryMainDialog(nullptr, "Blokka", &Log);
  EXPECT_FALSE(dialog->Create());
  EXPECT_EQ(dialog->HWindow, nullptr);
  EXPECT_EQ(CountOpenWindows(), 0);
  delete dialog;
  ASSERT_TRUE(UnregisterClass("BorShade", nullptr));
  ASSERT_TRUE(RegisterFrameClass());
}

TEST_F(LibraryClasses, bwcc_about_and_file_open_run_in_the_library_class) {
  ModalAnswerer answerer;
  std::vector<std::string> classes;
  for (int i = 0; i < 2; ++i) {
    answerer.Then([&classes](QWidget* window) {
      char className[32];
      GetClassName(FindWindowOfWidget(window), className, sizeof className);
      classes.push_back(className);
      QTest::keyClick(window, Qt::Key_Escape);
    });
  }
  EXPECT_EQ(App.ExecDialog(new TDialog(nullptr, "ABOUT_BLOKKA")), IDCANCEL);
  EXPECT_EQ(App.ExecDialog(new TDialog(nullptr, IDD_FILE_OPEN)), IDCANCEL);
  EXPECT_EQ(classes, (std::vector<std::string>{"bordlg", "bordlg"}));
}

}  // namespace
