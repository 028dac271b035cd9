// The library's four entry points: class registration, dialog creation through the platform's
// dialog calls, and the dialog window procedure. Keeps nothing beyond the registered classes.
#include "bwcc.h"

#include "dialog_look.h"
#include "shade.h"
#include "win_messages.h"
#include "win_user.h"
#include "window_class.h"

namespace {

bool RegisterDialogClass() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, BWCC_DIALOG_CLASS, &existing)) return true;
  WNDCLASS windowClass = DefaultDialogClass(BWCC_DIALOG_CLASS, BorDefDialogProc);
  // No background brush: the dialog look paints the whole face itself.
  windowClass.hbrBackground = 0;
  return RegisterClass(&windowClass) != FALSE;
}

}  // namespace

extern "C" {

BOOL BorRegister(void) {
  bool dialog = RegisterDialogClass();
  bool shade = RegisterShadeClass() != FALSE;
  return dialog && shade ? TRUE : FALSE;
}

int BorDialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                 LPARAM param) {
  // The program counts on the classes whenever it makes a dialog, not only after BorRegister.
  if (!BorRegister()) return -1;
  return DialogBoxParam(instance, templateName, owner, procedure, param);
}

HWND BorCreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                     LPARAM param) {
  if (!BorRegister()) return nullptr;
  return CreateDialogParam(instance, templateName, owner, procedure, param);
}

LRESULT BorDefDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every control exists by now, and the dialog procedure's set-up sees the styled widgets.
  if (message == WM_INITDIALOG) ApplyDialogLook(dialog);
  return DefDlgProc(dialog, message, wParam, lParam);
}

}  // extern "C"
