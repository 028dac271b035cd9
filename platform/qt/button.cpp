// The built-in class "Button": a push button that notifies its dialog of clicks and can be
// shown held down. Keeps nothing beyond its widget.
#include <QPushButton>

#include "../control_library.h"
#include "../win_messages.h"
#include "../win_styles.h"
#include "builtin_controls.h"
#include "window.h"

namespace {

void SetButtonText(QPushButton* button, const QString& text) {
  button->setText(text);
  // "&" underlines the mnemonic; the dialog keyboard interface, not Qt, acts on it.
  button->setShortcut(QKeySequence());
}

QWidget* MakeButton(const ControlTemplate& control, QWidget* dialog) {
  auto* button = new QPushButton(dialog);
  SetButtonText(button, FromAnsi(control.Text.c_str()));
  button->setAutoDefault(false);
  button->setDefault((control.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
  QObject::connect(button, &QPushButton::clicked, button,
                   [button] { NotifyParent(FindWindowOfWidget(button), BN_CLICKED); });
  return button;
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* button = qobject_cast<QPushButton*>(GetWindowWidget(window));
  if (!button) return 0;
  switch (message) {
    case WM_SETTEXT:
      SetButtonText(button, FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return AnswerTextQuery(button->text(), message, wParam, lParam);
    case BM_SETSTATE:
      // Drawn at once: the caller may not return to the message loop for a while.
      button->setDown(wParam != 0);
      button->repaint();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterButtonClass() {
  WNDCLASS windowClass = DefaultWindowClass("Button", ButtonProcedure);
  return RegisterControlClass(&windowClass, MakeButton);
}
