// TBlokkaApp: the main-window hook.
// Keeps nothing; the main dialog belongs to the application once made.
#include "blokka_app.h"

#include "main_dialog.h"
#if defined(BLOKKA_BWCC)
#include "bwcc.h"
#endif

TBlokkaApp::TBlokkaApp(LPCSTR name, HINSTANCE instance, HINSTANCE previousInstance,
                       LPSTR commandLine, int showCommand)
    : TApplication(name, instance, previousInstance, commandLine, showCommand) {
#if defined(BLOKKA_BWCC)
  CreateDialogFunction = BorCreateDialog;
  DialogBoxFunction = BorDialogBox;
#endif
}

void TBlokkaApp::InitMainWindow() {
#if defined(BLOKKA_BWCC)
  // Its answer is not needed: without the classes the main window cannot be made, and that
  // failure is reported as in the standard build.
  BorRegister();
#endif
  MainWindow = new TMainDialog();
}
