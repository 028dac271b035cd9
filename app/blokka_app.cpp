// TBlokkaApp: the main-window hook and the message pre-processing hook.
// Keeps nothing; the main dialog belongs to the application once made.
#include "blokka_app.h"

#include "main_dialog.h"
#include "owl/windows_object.h"
#include "win_user.h"

void TBlokkaApp::InitMainWindow() {
  MainWindow = new TMainDialog();
}

BOOL TBlokkaApp::ProcessAppMsg(MSG* message) {
  if (!KBHandlerWnd || !KBHandlerWnd->HWindow) return FALSE;
  return IsDialogMessage(KBHandlerWnd->HWindow, message);
}
