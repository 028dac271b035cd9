// TModule: the program's module as the window objects see it: its name, instance and
// command line, the creation of windows, the modal run of dialogs, and the error box.
#pragma once

#include <string>

#include "../win_types.h"

class TWindowsObject;
class TDialog;

// Failure codes of window objects.
constexpr int EM_INVALIDMAINWINDOW = -3;  // the main window could not be made
constexpr int EM_INVALIDWINDOW = -5;      // a window could not be created

// The calls that make a dialog from its template, with the arguments of CreateDialogParam and
// DialogBoxParam in their order.
using ModelessDialogFunction = HWND (*)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
using ModalDialogFunction = int (*)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);

class TModule {
 public:
  TModule(LPCSTR name, HINSTANCE instance, LPSTR commandLine);
  virtual ~TModule() = default;
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  std::string Name;  // also the caption of the module's error boxes
  HINSTANCE hInstance;
  LPSTR lpCmdLine;
  int Status = 0;
  // How the module's dialog objects make their windows: CreateDialogParam and DialogBoxParam
  // unless a custom-control library's dialog functions take their place.
  ModelessDialogFunction CreateDialogFunction;
  ModalDialogFunction DialogBoxFunction;

  // Creates the window of an object; returns it, or shows the error box, deletes the object
  // and returns null.
  TWindowsObject* MakeWindow(TWindowsObject* window);
  // Runs dialog modally, with its parent disabled, then deletes it. Returns the dialog's
  // result; IDCANCEL when the object was unfit (after the error box); a negative EM_ code
  // when its window could not be created (after the error box).
  int ExecDialog(TDialog* dialog);
  // "Error received: error code = N\nOK to proceed ?" with Yes and No.
  virtual void Error(int errorCode);
};
