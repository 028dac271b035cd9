// MessageBox on QMessageBox: modal to its owner, which is disabled while the box is shown.
// Keeps nothing.
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWindow>

#include "disabled_owner.h"
#include "message_loop.h"
#include "win_user.h"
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

// The window system draws the caption, in a bold face as a rule, beside the frame's icon and
// buttons, and cuts what does not fit. A short text must not narrow the box below its caption.
int CaptionWidth(const QMessageBox& box) {
  QFont bold = box.font();
  bold.setBold(true);
  QFontMetrics metrics(bold);
  int frameButtons = 6 * metrics.height();
  return metrics.horizontalAdvance(box.windowTitle()) + frameButtons;
}

// QMessageBox sizes itself to its text and buttons and ignores a minimum width; a spacer across
// its layout is what it keeps.
void WidenForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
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

  WidenForCaption(box);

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
