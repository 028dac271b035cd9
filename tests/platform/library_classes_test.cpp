// Tests that a library can add window classes: the BWCC templates, whose dialog classes and
// "BorShade" frames are registered here as libbwcc would, build with their tab order.
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

#include "qt/control_factory.h"
#include "qt/window.h"
#include "tab_stops.h"
#include "window_class.h"
#include "window_test_support.h"

namespace {

int LibraryProcedureCalls = 0;

// A library's dialog procedure: its own drawing aside, the default dialog processing.
LRESULT LibraryDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ++LibraryProcedureCalls;
  return DefDlgProc(dialog, message, wParam, lParam);
}

LRESULT FrameProcedure(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

QWidget* MakeFrame(const ControlTemplate& control, QWidget* dialog) {
  auto* frame = new QFrame(dialog);
  frame->setFrameStyle(QFrame::Panel |
                       ((control.Style & 0xF) == 1 ? QFrame::Sunken : QFrame::Raised));
  // Frames lie beneath the controls they surround, whatever their place in the template.
  frame->lower();
  return frame;
}

void RegisterLibraryClasses() {
  static const bool registered = [] {
    WNDCLASS dialogClass;
    dialogClass.lpfnWndProc = LibraryDialogProcedure;
    dialogClass.cbWndExtra = DLGWINDOWEXTRA;
    dialogClass.lpszClassName = "bordlg";
    RegisterClass(&dialogClass);
    WNDCLASS frameClass;
    frameClass.lpfnWndProc = FrameProcedure;
    frameClass.lpszClassName = "BorShade";
    RegisterClass(&frameClass);
    RegisterControlFactory("BorShade", MakeFrame);
    return true;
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
  QApplication::setActiveWindow(window->Widget);
  QCoreApplication::processEvents();
  char className[32];
  GetClassName(window, className, sizeof className);
  EXPECT_STREQ(className, "bordlg_MainWinDlg");
  EXPECT_EQ(window->Widget->windowTitle(), "BLOKKA v1.0g  Text Re-Formatter  [BWCC Version]");
  EXPECT_TRUE(qobject_cast<QFrame*>(WidgetOf(window, IDC_INPUT_FRAME)));
  EXPECT_FALSE(qobject_cast<QLineEdit*>(WidgetOf(window, IDC_INPUT))->hasFrame());

  ExpectTabOrder(window, BWCC_MAIN_TAB_STOPS);

  LibraryProcedureCalls = 0;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_GT(LibraryProcedureCalls, 0) << "the dialog's messages pass the library's procedure";
  EXPECT_EQ(Log.back(), (Notification{IDOK, BN_CLICKED}));
  delete dialog;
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
