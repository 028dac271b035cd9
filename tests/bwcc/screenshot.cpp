// Writes a picture of a BWCC dialog for the documentation: the main dialog as the program shows
// it after start-up, the About box, or the file-open dialog on the current folder.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blokka_ids.h"
#include "bwcc.h"
#include "control_library.h"
#include "owl/application.h"
#include "owl/file_dialog.h"
#include "own_calls.h"
#include "win_kernel.h"
#include "win_messages.h"
#include "win_user.h"
#include "window_class.h"

namespace {

// Dialog procedure that acts only on WM_INITDIALOG, filling both fields with their start-up
// patterns; any other message returns FALSE, so it is not handled here.
BOOL FillMainDialog(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  SetDlgItemText(dialog, IDC_INPUT, "*.*");
  SetDlgItemText(dialog, IDC_OUTPUT, "*.BLK");
  return TRUE;
}

QPixmap GrabMainDialog() {
  // The class is registered with the icon set before the dialog is created.
  BorRegister();
  WNDCLASS mainClass = DefaultDialogClass("bordlg_MainWinDlg", BorDefDialogProc);
  mainClass.hIcon = LoadIcon(GetModuleInstance(), "Blokka");
  RegisterClass(&mainClass);
  HWND dialog = BorCreateDialog(GetModuleInstance(), "Blokka", nullptr, FillMainDialog, 0);
  if (!dialog) return QPixmap();
  // Activating the dialog's widget and focusing the input field makes the picture show the dialog
  // as active, with focus on its first field.
  QApplication::setActiveWindow(GetWindowWidget(dialog));
  SetFocus(GetDlgItem(dialog, IDC_INPUT));
  QPixmap picture = GetWindowWidget(dialog)->grab();
  DestroyWindow(dialog);
  return picture;
}

// Grabs the modal dialog once its run has started, then cancels it.
void GrabModalDialogSoon(QPixmap& picture) {
  // A zero-delay timer fires only once an event loop runs, which is inside the modal call that
  // follows. Ending with IDCANCEL makes that call return; if no modal widget is found, the picture
  // stays null.
  QTimer::singleShot(0, [&picture] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) return;
    picture = window->grab();
    EndDialog(FindWindowOfWidget(window), IDCANCEL);
  });
}

QPixmap GrabAboutBox() {
  QPixmap picture;
  GrabModalDialogSoon(picture);
  BorDialogBox(GetModuleInstance(), "ABOUT_BLOKKA", nullptr, nullptr, 0);
  return picture;
}

QPixmap GrabFileOpenDialog(TApplication& application) {
  BorRegister();
  // The dialog starts with the pattern *.* on the current folder.
  char path[FILE_PATH_SIZE] = "*.*";
  QPixmap picture;
  GrabModalDialogSoon(picture);
  application.ExecDialog(new TFileDialog(nullptr, IDD_FILE_OPEN, path));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bwcc_screenshot OUTPUT.png [ABOUT_BLOKKA|#32512]\n");
    return 64;
  }
  // The last argument 0 keeps a platform already set in the environment; offscreen lets the
  // program run without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qtApplication(argc, argv);
  char commandLine[] = "";
  TApplication application("Blokka", GetModuleInstance(), nullptr, commandLine, SW_SHOWNORMAL);
  // Two arguments pick the main dialog. A third argument of exactly "#32512" picks the file-open
  // dialog, and any other third argument picks the About box.
  QPixmap picture = argc == 2                             ? GrabMainDialog()
                    : std::strcmp(argv[2], "#32512") == 0 ? GrabFileOpenDialog(application)
                                                          : GrabAboutBox();
  // Status 1 covers both a failed grab, which leaves a null picture, and a failed save.
  return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
