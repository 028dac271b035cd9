// MessageBox on QMessageBox: modal to its owner, which is disabled while the box is shown.
// Keeps nothing.
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "../win_user.h"
#include "disabled_owner.h"
#include "message_loop.h"
#include "window.h"

namespace {

QMessageBox::Icon IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  InstallKeyTranslator();
  QMessageBox box;
  box.setWindowTitle(FromAnsi(caption ? caption : "Error"));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromAnsi(text));
  box.setIcon(IconFor(type));
  box.setWindowModality(Qt::ApplicationModal);

  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* ok = nullptr;
  if ((type & MB_TYPEMASK) == MB_YESNO) {
    yes = box.addButton(QMessageBox::Yes);
    no = box.addButton(QMessageBox::No);
    box.setDefaultButton((type & MB_DEFBUTTON2) ? no : yes);
    // Escape answers No; the question has no Cancel for it.
    box.setEscapeButton(no);
  } else {
    ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
  }

  if (IsWindow(owner) && owner->Widget) {
    box.winId();
    box.windowHandle()->setTransientParent(owner->Widget->window()->windowHandle());
  }
  {
    DisabledOwner disabled(owner);
    PushModalHook(nullptr, nullptr);
    box.exec();
    PopModalHook();
  }

  QAbstractButton* chosen = box.clickedButton();
  if (yes) return chosen == yes ? IDYES : IDNO;
  return IDOK;
}
