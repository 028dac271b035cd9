// The built-in class "Edit": a one-line field that notifies its dialog of every write of its
// text and of its focus changes. Keeps nothing beyond its widget.
#include <QFocusEvent>
#include <QLineEdit>

#include "builtin_controls.h"
#include "control_library.h"
#include "win_messages.h"
#include "win_styles.h"

namespace {

// EN_UPDATE, then EN_CHANGE unless a handler of the first destroyed the field.
void NotifyTextChanged(HWND edit) {
  NotifyParent(edit, EN_UPDATE);
  NotifyParent(edit, EN_CHANGE);
}

// The edit field notifies its dialog of focus changes; a window being destroyed does not.
class EditControl : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    NotifyParent(FindWindowOfWidget(this), EN_SETFOCUS);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    NotifyParent(FindWindowOfWidget(this), EN_KILLFOCUS);
  }
};

QWidget* MakeEdit(const ControlTemplate& control, QWidget* dialog) {
  auto* edit = new EditControl(dialog);
  edit->setFrame((control.Style & WS_BORDER) != 0);
  edit->setText(FromAnsi(control.Text.c_str()));
  if ((control.Style & 0x3) == ES_CENTER) edit->setAlignment(Qt::AlignCenter);
  if ((control.Style & 0x3) == ES_RIGHT) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setReadOnly((control.Style & ES_READONLY) != 0);
  // Typing reaches the dialog from here only; program writes notify from WM_SETTEXT.
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [edit] { NotifyTextChanged(FindWindowOfWidget(edit)); });
  return edit;
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* edit = qobject_cast<QLineEdit*>(GetWindowWidget(window));
  if (!edit) return 0;
  switch (message) {
    case WM_SETTEXT: {
      {
        const QSignalBlocker blocker(edit);
        edit->setText(FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
      }
      // The edit field notifies even when the text is unchanged, before the write returns.
      NotifyTextChanged(window);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return AnswerTextQuery(edit->text(), message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterEditClass() {
  WNDCLASS windowClass = DefaultWindowClass("Edit", EditProcedure);
  return RegisterControlClass(&windowClass, MakeEdit);
}
