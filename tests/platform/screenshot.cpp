// Writes a picture of a dialog built from the standard templates for the documentation: the
// main dialog as the program shows it after start-up, or another template by name or number.
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "blokka_ids.h"
#include "owl/application.h"
#include "owl/dialog.h"
#include "own_calls.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

class ScreenshotDialog : public TDialog {
 public:
  ScreenshotDialog() : TDialog(nullptr, "Blokka") {}
  LPCSTR GetClassName() override { return "Blokka"; }
  void GetWindowClass(WNDCLASS& windowClass) override {
    TDialog::GetWindowClass(windowClass);
    windowClass.hIcon = LoadIcon(GetModule()->hInstance, "Blokka");
  }
  void SetupWindow() override {
    SetDlgItemText(HWindow, IDC_INPUT, "*.*");
    SetDlgItemText(HWindow, IDC_OUTPUT, "*.BLK");
  }
};

// A template named by a number is given as "#number".
QPixmap GrabTemplate(const char* name) {
  LPCSTR templateName =
      name[0] == '#' ? MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name + 1))) : name;
  HWND dialog = CreateDialogParam(GetModuleInstance(), templateName, nullptr, nullptr, 0);
  if (!dialog) return QPixmap();
  ShowWindow(dialog, SW_SHOW);
  QPixmap picture = GetWindowWidget(dialog)->grab();
  DestroyWindow(dialog);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: platform_screenshot OUTPUT.png [TEMPLATE]\n");
    return 64;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qtApplication(argc, argv);
  char commandLine[] = "";
  TApplication application("Blokka", GetModuleInstance(), nullptr, commandLine, SW_SHOWNORMAL);
  if (argc == 3) {
    QPixmap picture = GrabTemplate(argv[2]);
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
  }
  auto* dialog = new ScreenshotDialog;
  application.MainWindow = application.MakeWindow(dialog);
  if (!application.MainWindow) return 1;
  QApplication::setActiveWindow(GetWindowWidget(dialog->HWindow));
  SetFocus(GetDlgItem(dialog->HWindow, IDC_INPUT));
  QPixmap picture = GetWindowWidget(dialog->HWindow)->grab();
  return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
