// TApplication: the run, and the pre-processing hook wired into the layer's message loop.
// Keeps the one current application object.
#include "owl/application.h"

#include "owl/windows_object.h"
#include "own_calls.h"
#include "win_user.h"

namespace {

TApplication* CurrentApplication = nullptr;

BOOL OfferToApplication(MSG* message, void* application) {
  return static_cast<TApplication*>(application)->ProcessAppMsg(message);
}

}  // namespace

TApplication::TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE previousInstance,
                           LPSTR commandLine, int showCommand)
    : TModule(name, instance, commandLine), hPrevInstance(previousInstance), nCmdShow(showCommand) {
  CurrentApplication = this;
  SetMessageHook(OfferToApplication, this);
}

TApplication::~TApplication() {
  // Cleared first, so that destroying the window posts no quit message.
  TWindowsObject* window = MainWindow;
  MainWindow = nullptr;
  delete window;
  SetMessageHook(nullptr, nullptr);
  if (CurrentApplication == this) CurrentApplication = nullptr;
}

TApplication* TApplication::Current() {
  return CurrentApplication;
}

int TApplication::Run() {
  InitMainWindow();
  MainWindow = MakeWindow(MainWindow);
  if (!MainWindow) {
    Status = EM_INVALIDMAINWINDOW;
    return Status;
  }
  MainWindow->Show(nCmdShow);
  Status = RunMessageLoop();
  return Status;
}

BOOL TApplication::ProcessAppMsg(MSG* message) {
  return ProcessDlgMsg(message);
}

BOOL TApplication::ProcessDlgMsg(MSG* message) {
  if (!KBHandlerWnd || !KBHandlerWnd->HWindow) return FALSE;
  return IsDialogMessage(KBHandlerWnd->HWindow, message);
}
