// The built-in class "Button": a push button that notifies its dialog of clicks and can be
// shown held down, with the default look following the focus among a dialog's buttons.
// Keeps nothing beyond its widget.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "builtin_controls.h"
#include "control_library.h"
#include "win_messages.h"
#include "win_styles.h"
#include "win_user.h"

namespace {

// Shows its focus however it came, by the keyboard or the mouse, as a dotted rectangle inside
// its face, as dialogs always did here; the style draws the rest.
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    bool focused = option.state & QStyle::State_HasFocus;
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!focused) return;
    QRect rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    if (isDown()) {
      rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                     style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    DrawDottedRect(painter, rect, option.palette.color(QPalette::ButtonText));
  }

 private:
  // Dots of one device pixel with one between, along the outer device pixels of rect: on a
  // screen of two or one and a half device pixels to the pixel the label keeps the rest of the
  // rectangle's width clear, and every dot is the same size.
  static void DrawDottedRect(QPainter& painter, const QRect& rect, const QColor& colour) {
    qreal ratio = painter.deviceTransform().m11();
    QRect dots(
        QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
        QPoint(qRound((rect.right() + 1) * ratio) - 1, qRound((rect.bottom() + 1) * ratio) - 1));
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    for (int x = dots.left(); x <= dots.right(); x += 2) {
      painter.fillRect(x, dots.top(), 1, 1, colour);
      painter.fillRect(x, dots.bottom(), 1, 1, colour);
    }
    for (int y = dots.top(); y <= dots.bottom(); y += 2) {
      painter.fillRect(dots.left(), y, 1, 1, colour);
      painter.fillRect(dots.right(), y, 1, 1, colour);
    }
    painter.restore();
  }
};

bool IsTemplateDefault(HWND button) {
  return (GetWindowLong(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Enter presses the focused push button, or the template's default button when the focus is
// on another control; the button that Enter would press is the one that looks the default.
// A window that loses the activation keeps the look it had.
void ShowDefaultOfFocus(QWidget* focus) {
  HWND control = nullptr;
  for (; focus && !control; focus = focus->parentWidget()) control = FindWindowOfWidget(focus);
  if (!control || !(GetWindowLong(control, GWL_STYLE) & WS_CHILD)) return;
  HWND dialog = GetParent(control);
  if (!IsWindow(dialog)) return;
  bool onButton = dynamic_cast<PushButton*>(GetWindowWidget(control)) != nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    auto* button = dynamic_cast<PushButton*>(GetWindowWidget(child));
    if (button) button->setDefault(onButton ? child == control : IsTemplateDefault(child));
  }
}

// Made with the first button; the application deletes it.
void FollowFocus() {
  static QPointer<QObject> follower;
  if (follower) return;
  follower = new QObject(qApp);
  QObject::connect(qApp, &QApplication::focusChanged, follower,
                   [](QWidget*, QWidget* now) { ShowDefaultOfFocus(now); });
}

void SetButtonText(QPushButton* button, const QString& text) {
  button->setText(text);
  // "&" underlines the mnemonic; the dialog keyboard interface, not Qt, acts on it.
  button->setShortcut(QKeySequence());
}

QWidget* MakeButton(const ControlTemplate& control, QWidget* dialog) {
  FollowFocus();
  auto* button = new PushButton(dialog);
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
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (IsTemplateDefault(window) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_CLICK:
      button->click();
      return 0;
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
