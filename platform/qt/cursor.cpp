// LoadCursor and SetCursor over Qt's application-wide override cursor.
// Keeps the current cursor; the arrow means no override.
#include "cursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "win_user.h"

namespace {

HCURSOR__ ARROW_CURSOR{Qt::ArrowCursor};
HCURSOR__ WAIT_CURSOR{Qt::WaitCursor};
HCURSOR CurrentCursor = &ARROW_CURSOR;
bool Overriding = false;

}  // namespace

Qt::CursorShape CursorShape(HCURSOR cursor) {
  return cursor ? cursor->Shape : Qt::ArrowCursor;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  if (name == IDC_ARROW) return &ARROW_CURSOR;
  if (name == IDC_WAIT) return &WAIT_CURSOR;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = CurrentCursor;
  CurrentCursor = cursor ? cursor : &ARROW_CURSOR;
  if (CurrentCursor->Shape == Qt::ArrowCursor) {
    if (Overriding) QGuiApplication::restoreOverrideCursor();
    Overriding = false;
  } else if (Overriding) {
    QGuiApplication::changeOverrideCursor(QCursor(CurrentCursor->Shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(CurrentCursor->Shape));
    Overriding = true;
  }
  // The caller may work for a long time without returning to the message loop; the window
  // system sees the new cursor only once its queue is flushed.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return previous;
}
