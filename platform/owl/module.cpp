// TModule: window creation, modal dialog runs and the error box.
// Keeps the module's name and start-up values.
#include "owl/module.h"

#include <string>

#include "owl/dialog.h"
#include "owl/windows_object.h"
#include "win_user.h"

TModule::TModule(LPCSTR name, HINSTANCE instance, LPSTR commandLine)
    : Name(name ? name : ""),
      hInstance(instance),
      lpCmdLine(commandLine),
      CreateDialogFunction(CreateDialogParam),
      DialogBoxFunction(DialogBoxParam) {}

// Takes ownership of window. The created window is returned; otherwise the error is shown and the
// object deleted. The error is the object's Status, or EM_INVALIDWINDOW when Create failed without
// setting one.
TWindowsObject* TModule::MakeWindow(TWindowsObject* window) {
  if (!window) return nullptr;
  if (window->Status == 0 && window->Create()) return window;
  Error(window->Status != 0 ? window->Status : EM_INVALIDWINDOW);
  delete window;
  return nullptr;
}

// The dialog is always deleted. The result is the button id, IDCANCEL when the dialog never ran,
// or the error Status when Execute returned a negative value.
int TModule::ExecDialog(TDialog* dialog) {
  if (!dialog) return IDCANCEL;
  int result = IDCANCEL;
  if (dialog->Status != 0) {
    Error(dialog->Status);
  } else {
    result = dialog->Execute();
    if (result < 0) {
      Error(dialog->Status);
      result = dialog->Status;
    }
  }
  delete dialog;
  return result;
}

void TModule::Error(int errorCode) {
  std::string text =
      "Error received: error code = " + std::to_string(errorCode) + "\nOK to proceed ?";
  // The Yes/No answer is not used.
  MessageBox(nullptr, text.c_str(), Name.c_str(), MB_YESNO | MB_ICONEXCLAMATION);
}
