// Creates dialog windows and their controls from templates, runs modal dialogs, and gives
// dialogs their default processing. Keeps nothing beyond the windows it makes.
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "accessibility.h"
#include "control_library.h"
#include "cursor.h"
#include "dialog_font.h"
#include "dialog_template.h"
#include "disabled_owner.h"
#include "icon.h"
#include "message_loop.h"
#include "program_resources.h"
#include "win_messages.h"
#include "win_styles.h"
#include "win_user.h"
#include "window.h"
#include "window_class.h"

namespace {

// A dialog's top-level widget. Closing it from the window frame or the system menu becomes
// WM_CLOSE, which the dialog may refuse.
class DialogWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void closeEvent(QCloseEvent* event) override {
    HWND window = FindWindowOfWidget(this);
    if (!window) return;
    event->ignore();
    if (IsWindowEnabled(window)) SendMessage(window, WM_CLOSE, 0, 0);
  }
};

void RegisterDialogClass() {
  static const bool registered = [] {
    WNDCLASS windowClass = DefaultDialogClass(DIALOG_CLASS_NAME, DefDlgProc);
    return RegisterClass(&windowClass) != FALSE;
  }();
  (void)registered;
}

Qt::WindowFlags WindowFlagsFor(DWORD style, bool owned) {
  Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
  if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

bool SetTabFocusPolicy(QWidget* widget, DWORD style) {
  if (!(style & WS_TABSTOP) && (widget->focusPolicy() & Qt::TabFocus)) {
    widget->setFocusPolicy(Qt::ClickFocus);
  }
  return (style & WS_TABSTOP) != 0;
}

// Where a window of that place and size stands wholly on its screen, moved as little as needs be.
// The window system would cut a window that runs off the screen to the screen's size, which
// happens to template places once a large desktop font has grown the dialogs.
QPoint KeptOnScreen(const QRect& window) {
  QScreen* screen = QGuiApplication::screenAt(window.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return window.topLeft();
  QRect room = screen->availableGeometry();
  int x = std::max(room.left(), std::min(window.left(), room.right() + 1 - window.width()));
  int y = std::max(room.top(), std::min(window.top(), room.bottom() + 1 - window.height()));
  return QPoint(x, y);
}

// Makes one control; false when its class is unknown or was registered without a factory.
bool CreateControl(HWND dialog, const ControlTemplate& control) {
  WNDCLASS windowClass;
  if (!GetClassInfo(nullptr, control.ClassName.c_str(), &windowClass)) return false;
  ControlFactory factory = GetClassFactory(control.ClassName.c_str());
  if (!factory) return false;
  QWidget* widget = factory(control, dialog->Widget);
  if (!widget) return false;
  PixelRect rect = MapDialogUnits(control.X, control.Y, control.Cx, control.Cy, dialog->BaseUnits);
  widget->setGeometry(rect.X, rect.Y, rect.Width, rect.Height);
  if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull()) {
    // An icon control takes the size of its icon, whatever the template says.
    widget->resize(label->pixmap().size());
  }
  auto* window = new HWND__(widget, dialog, control.Id, windowClass.lpszClassName,
                            windowClass.lpfnWndProc, control.Style);
  window->Text = FromAnsi(control.Text.c_str());
  widget->setEnabled(!(control.Style & WS_DISABLED));
  if (!(control.Style & WS_VISIBLE)) widget->hide();
  if (windowClass.hCursor) widget->setCursor(CursorShape(windowClass.hCursor));
  dialog->Children.push_back(window);
  return true;
}

HWND CreateDialogWindow(LPCSTR templateName, HWND owner, DLGPROC procedure, bool modal) {
  RegisterDialogClass();
  InstallKeyTranslator();
  const DialogTemplate* dialogTemplate =
      ProgramResources().FindDialog(ToResourceName(templateName));
  if (!dialogTemplate) return nullptr;
  const char* className =
      dialogTemplate->ClassName.empty() ? DIALOG_CLASS_NAME : dialogTemplate->ClassName.c_str();
  WNDCLASS windowClass;
  if (!GetClassInfo(nullptr, className, &windowClass)) return nullptr;
  if (windowClass.cbWndExtra < DLGWINDOWEXTRA) return nullptr;

  DWORD style = dialogTemplate->Style;
  bool owned = owner != nullptr || modal;
  InstallAccessibleRoles();
  auto* widget = new DialogWidget(nullptr, WindowFlagsFor(style, owned));
  widget->setProperty(TEMPLATE_DIALOG_PROPERTY, true);
  if (modal) widget->setWindowModality(Qt::ApplicationModal);
  widget->setFont(MakeDialogFont(*dialogTemplate));
  widget->setWindowTitle(FromAnsi(dialogTemplate->Caption.c_str()));
  if (windowClass.hIcon) widget->setWindowIcon(ToQIcon(windowClass.hIcon));
  if (windowClass.hCursor) widget->setCursor(CursorShape(windowClass.hCursor));
  if (windowClass.hbrBackground == COLOR_WINDOW + 1) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
  auto* dialog =
      new HWND__(widget, owner, 0, windowClass.lpszClassName, windowClass.lpfnWndProc, style);
  dialog->DialogProcedure = procedure;
  dialog->BaseUnits = MeasureBaseUnits(widget->font());

  PixelRect frame = MapDialogUnits(dialogTemplate->X, dialogTemplate->Y, dialogTemplate->Cx,
                                   dialogTemplate->Cy, dialog->BaseUnits);
  if (style & WS_THICKFRAME) {
    // Resizable by its border; the controls keep their places.
    widget->resize(frame.Width, frame.Height);
  } else {
    widget->setFixedSize(frame.Width, frame.Height);
  }
  QPoint origin = owner && IsWindow(owner) && owner->Widget
                      ? owner->Widget->window()->mapToGlobal(QPoint(0, 0))
                      : QPoint(0, 0);
  widget->move(KeptOnScreen(QRect(origin + QPoint(frame.X, frame.Y), widget->size())));
  if (owner && IsWindow(owner) && owner->Widget) {
    // Kept above its owner by the window system, without being a Qt child of it: a Qt child
    // would be disabled together with its owner.
    widget->winId();
    owner->Widget->window()->winId();
    widget->windowHandle()->setTransientParent(owner->Widget->window()->windowHandle());
  }

  QWidget* previousTabStop = nullptr;
  for (const ControlTemplate& control : dialogTemplate->Controls) {
    if (!CreateControl(dialog, control)) {
      delete widget;
      return nullptr;
    }
    QWidget* controlWidget = dialog->Children.back()->Widget;
    if (SetTabFocusPolicy(controlWidget, control.Style)) {
      if (previousTabStop) QWidget::setTabOrder(previousTabStop, controlWidget);
      previousTabStop = controlWidget;
    }
  }
  NameControlsByTheirLabels(dialog);
  return dialog;
}

// Sends WM_INITDIALOG and gives the focus to the first tab stop when the procedure asks.
// False when the procedure destroyed the dialog.
bool InitializeDialog(HWND dialog, LPARAM param) {
  HWND first = nullptr;
  for (HWND child : dialog->Children) {
    if ((child->Style & WS_TABSTOP) && !(child->Style & WS_DISABLED)) {
      first = child;
      break;
    }
  }
  LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) return false;
  if (focusFirst && first) first->Widget->setFocus(Qt::TabFocusReason);
  return true;
}

BOOL ForwardToDialogHook(MSG* message, void* dialog) {
  return IsDialogMessage(static_cast<HWND>(dialog), message);
}

}  // namespace

HWND CreateDialogParam(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC procedure,
                       LPARAM param) {
  HWND dialog = CreateDialogWindow(templateName, owner, procedure, false);
  if (!dialog) return nullptr;
  if (!InitializeDialog(dialog, param)) return nullptr;
  if (dialog->Style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

int DialogBoxParam(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  HWND dialog = CreateDialogWindow(templateName, owner, procedure, true);
  if (!dialog) return -1;
  // The owner takes no input while the dialog runs, as the window system itself would see it.
  DisabledOwner disabled(owner);
  QPointer<HWND__> guard(dialog);
  int result = IDCANCEL;
  if (InitializeDialog(dialog, param)) {
    if (!dialog->Ended) {
      ShowWindow(dialog, SW_SHOW);
      PushModalHook(ForwardToDialogHook, dialog);
      QEventLoop loop;
      dialog->ModalLoop = &loop;
      loop.exec();
      PopModalHook();
      if (guard) dialog->ModalLoop = nullptr;
    }
    if (guard) result = dialog->Result;
  }
  if (guard) DestroyWindow(dialog);
  return result;
}

BOOL EndDialog(HWND dialog, int result) {
  if (!IsWindow(dialog)) return FALSE;
  dialog->Ended = true;
  dialog->Result = result;
  if (dialog->ModalLoop) dialog->ModalLoop->exit(0);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (dialog->DialogProcedure && dialog->DialogProcedure(dialog, message, wParam, lParam)) {
    return TRUE;
  }
  if (!IsWindow(dialog)) return 0;
  switch (message) {
    case WM_CLOSE: {
      // Closing a dialog is its cancel command, unless its Cancel button is disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel)) SendCommand(dialog, IDCANCEL, cancel, BN_CLICKED);
      return 0;
    }
    case WM_SETTEXT:
      dialog->Widget->setWindowTitle(FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
      return TRUE;
    case WM_GETTEXT:
      return CopyAnsi(dialog->Widget->windowTitle(), reinterpret_cast<LPSTR>(lParam),
                      static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return AnsiLength(dialog->Widget->windowTitle());
    default:
      return 0;
  }
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!IsWindow(dialog) || !rect) return FALSE;
  PixelRect pixels = MapDialogUnits(rect->left, rect->top, rect->right - rect->left,
                                    rect->bottom - rect->top, dialog->BaseUnits);
  *rect = RECT{pixels.X, pixels.Y, pixels.X + pixels.Width, pixels.Y + pixels.Height};
  return TRUE;
}
