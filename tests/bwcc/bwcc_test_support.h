// Support for the libbwcc tests: the program's main window class, a dialog procedure that
// records what reaches it, and the pixels and stacking of grabbed dialogs.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "window_test_support.h"

// Registers "bordlg_MainWinDlg" with the library's dialog procedure, as the BWCC build does.
void RegisterMainWindowClass();

// What the recording dialog procedure saw.
struct ProcedureLog {
  std::vector<Notification> Commands;
  LPARAM InitParam = 0;
  int InitDialogs = 0;
};

// A dialog procedure for dialogs made with a ProcedureLog as their parameter: logs
// WM_INITDIALOG and each WM_COMMAND, and ends a modal dialog on IDOK or IDCANCEL with that id.
BOOL RecordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The main dialog made through the library's modeless entry point, shown and active.
HWND CreateMainDialog(ProcedureLog& log);

// The controls of dialog in template order whose class is "BorShade".
std::vector<HWND> FramesOf(HWND dialog);

// The dialog as it is drawn, with its controls.
QImage GrabDialog(HWND dialog);
// The lightness (0 black to 255 white) of the picture at a point given in control's pixels.
int LightnessAt(const QImage& picture, HWND control, QPoint point);

// A failure message for each control that overlaps a frame of dialog but is drawn beneath it,
// or that the frame hides where the control's centre is.
std::vector<std::string> ControlsHiddenByFrames(HWND dialog);
