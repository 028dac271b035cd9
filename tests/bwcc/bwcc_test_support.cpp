// The libbwcc tests' main window class, recording dialog procedure, and picture helpers.
// Keeps nothing between calls beyond the registered class.
#include "bwcc_test_support.h"

#include <QApplication>
#include <QColor>
#include <QPixmap>
#include <QWindow>
#include <algorithm>

#include "bwcc.h"
#include "window_class.h"
#include "window_probe.h"

// Returns at once when the class already exists, so every test and every CreateMainDialog call may
// call it; a second RegisterClass of the same name would fail the ASSERT_TRUE, which returns only
// from this function.
void RegisterMainWindowClass() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, "bordlg_MainWinDlg", &existing)) return;
  // The class takes the library's BorDefDialogProc as its procedure and an icon loaded by the same
  // name as the main dialog's template.
  WNDCLASS windowClass = DefaultDialogClass("bordlg_MainWinDlg", BorDefDialogProc);
  windowClass.hIcon = LoadIcon(GetModuleInstance(), "Blokka");
  ASSERT_TRUE(RegisterClass(&windowClass));
}

// The log arrives only as WM_INITDIALOG's lParam and is kept as dialog data for the messages that
// follow.
BOOL RecordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* log = reinterpret_cast<ProcedureLog*>(lParam);
    SetDialogData(dialog, log);
    log->InitParam = lParam;
    ++log->InitDialogs;
    return TRUE;
  }
  auto* log = static_cast<ProcedureLog*>(GetDialogData(dialog));
  // Messages other than WM_COMMAND, and any that reach a dialog with no log stored, return FALSE
  // and are left to default processing.
  if (message != WM_COMMAND || !log) return FALSE;
  int id = LOWORD(wParam);
  log->Commands.push_back({id, HIWORD(wParam)});
  // Only a modal run is ended here; in a modeless dialog IDOK and IDCANCEL are logged and the
  // dialog stays until the test destroys it.
  if (InModalRun(dialog) && (id == IDOK || id == IDCANCEL)) EndDialog(dialog, id);
  return TRUE;
}

HWND CreateMainDialog(ProcedureLog& log) {
  RegisterMainWindowClass();
  HWND dialog = BorCreateDialog(GetModuleInstance(), "Blokka", nullptr, RecordingProcedure,
                                reinterpret_cast<LPARAM>(&log));
  if (!dialog) return nullptr;
  // Activating the dialog and flushing pending events lets focus and painting settle before a test
  // reads them.
  QApplication::setActiveWindow(GetWindowWidget(dialog));
  QCoreApplication::processEvents();
  return dialog;
}

std::vector<HWND> FramesOf(HWND dialog) {
  std::vector<HWND> frames;
  for (HWND child : ControlsOf(dialog)) {
    if (ClassNameOf(child) == "BorShade") frames.push_back(child);
  }
  return frames;
}

QImage GrabDialog(HWND dialog) {
  return GetWindowWidget(dialog)->grab().toImage();
}

// The point is mapped into the top-level widget's coordinates, those of a picture grabbed from the
// dialog's widget.
int LightnessAt(const QImage& picture, HWND control, QPoint point) {
  QPoint inDialog = GetWindowWidget(control)->mapTo(GetWindowWidget(control)->window(), point);
  return QColor(picture.pixel(inDialog)).lightness();
}

// For each frame and each other control it overlaps, two checks run: the frame must come before
// the control in children(), the stacking order, and the control or one of its descendants must be
// what childAt finds at the control's centre.
std::vector<std::string> ControlsHiddenByFrames(HWND dialog) {
  std::vector<std::string> failures;
  QWidget* face = GetWindowWidget(dialog);
  const QObjectList& stack = face->children();  // bottom first
  for (HWND frame : FramesOf(dialog)) {
    QWidget* frameWidget = GetWindowWidget(frame);
    for (HWND control : ControlsOf(dialog)) {
      if (control == frame) continue;
      QWidget* controlWidget = GetWindowWidget(control);
      QRect overlap = frameWidget->geometry() & controlWidget->geometry();
      if (overlap.isEmpty()) continue;
      bool controlIsFrame = ClassNameOf(control) == "BorShade";
      // Of two frames, only the inner one must lie above the other: skip the outer one.
      if (controlIsFrame && controlWidget->geometry().contains(frameWidget->geometry())) continue;
      std::string pair = "frame " + std::to_string(GetDlgCtrlID(frame)) + " over control " +
                         std::to_string(GetDlgCtrlID(control)) + " (" + ClassNameOf(control) + ")";
      if (stack.indexOf(frameWidget) > stack.indexOf(controlWidget)) {
        failures.push_back(pair + " in the stacking order");
      }
      QPoint centre = controlWidget->geometry().center();
      QWidget* top = face->childAt(centre);
      // A control that is itself a frame is spared the centre test, since a frame's centre can be
      // covered by the controls it surrounds.
      if (!controlIsFrame && top != controlWidget && !controlWidget->isAncestorOf(top)) {
        failures.push_back(pair + " at its centre");
      }
    }
  }
  return failures;
}
