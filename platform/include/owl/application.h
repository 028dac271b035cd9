// TApplication: the one application object: its main-window hook, the message loop with its
// per-message pre-processing hook, and the run's status.
#pragma once

#include "../win_types.h"
#include "module.h"

class TWindowsObject;

class TApplication : public TModule {
 public:
  TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
               int showCommand);
  // Deletes a main window that still exists.
  ~TApplication() override;

  HINSTANCE hPrevInstance;
  int nCmdShow;
  TWindowsObject* MainWindow = nullptr;
  TWindowsObject* KBHandlerWnd = nullptr;  // the dialog whose keyboard interface is active

  // Makes the main window (InitMainWindow, then MakeWindow), shows it and runs the message
  // loop until the main window is destroyed. Returns Status: the quit code, 0 after the main
  // window is destroyed, or a negative EM_ code when it could not be made.
  virtual int Run();
  // The main-window hook: sets MainWindow.
  virtual void InitMainWindow() {}
  // The pre-processing hook: offered every keyboard message first; TRUE consumes it.
  virtual BOOL ProcessAppMsg(MSG* message);
  BOOL ProcessDlgMsg(MSG* message);
  void SetKBHandler(TWindowsObject* window) { KBHandlerWnd = window; }

  // The application object that exists, or null.
  static TApplication* Current();
};
