// The built-in class "ListBox": a single-selection list, sorted or in the order of adding, that
// notifies its dialog of the user's selections. Keeps nothing beyond its widget.
#include <QListWidget>
#include <algorithm>
#include <cstdint>

#include "builtin_controls.h"
#include "control_library.h"
#include "win_messages.h"
#include "win_styles.h"
#include "win_user.h"

namespace {

// Qt's case-insensitive comparison; LB_ADDSTRING uses only its sign to find the place for a new
// string in a sorted list.
int CompareIgnoringAsciiCase(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

// Builds the widget from the template: a frame only with WS_BORDER, a vertical scroll bar shown as
// needed only with WS_VSCROLL, never a horizontal one, and one item selected at a time.
QWidget* MakeListBox(const ControlTemplate& control, QWidget* dialog) {
  auto* list = new QListWidget(dialog);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!(control.Style & WS_BORDER)) list->setFrameShape(QFrame::NoFrame);
  list->setVerticalScrollBarPolicy((control.Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without LBS_NOTIFY the dialog hears of neither selections nor double clicks. The program's own
  // writes below block the signals, so only the user's actions reach these connections.
  if (control.Style & LBS_NOTIFY) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [list] { NotifyParent(FindWindowOfWidget(list), LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list] { NotifyParent(FindWindowOfWidget(list), LBN_DBLCLK); });
  }
  return list;
}

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* list = qobject_cast<QListWidget*>(GetWindowWidget(window));
  if (!list) return 0;
  // Through intptr_t, a wParam of (WPARAM)-1 reads as index -1, which LB_SETCURSEL takes as
  // clearing the selection.
  int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case LB_ADDSTRING: {
      QString text = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
      int row = list->count();
      // The style is read at each message, so LBS_SORT set after creation counts. A sorted insert
      // goes after every item that compares equal or lower, so equal strings keep their order of
      // adding: adding "b" to "a", "B", "c" stops at "c" and returns row 2.
      if (GetWindowLong(window, GWL_STYLE) & LBS_SORT) {
        row = 0;
        while (row < list->count() && CompareIgnoringAsciiCase(list->item(row)->text(), text) <= 0)
          ++row;
      }
      const QSignalBlocker blocker(list);
      list->insertItem(row, text);
      return row;
    }
    case LB_RESETCONTENT: {
      const QSignalBlocker blocker(list);
      list->clear();
      return 0;
    }
    case LB_GETCOUNT:
      return list->count();
    case LB_SETCURSEL: {
      // Like the program's other writes, a selection it makes sends no LBN_SELCHANGE.
      const QSignalBlocker blocker(list);
      // An index out of range clears both the current row and the selection. A negative index
      // answers 0; one past the end answers LB_ERR.
      if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return index < 0 ? 0 : LB_ERR;
      }
      list->setCurrentRow(index);
      return index;
    }
    case LB_GETCURSEL: {
      // Reads the selection rather than the current row, so after the clearing above the answer is
      // LB_ERR.
      QList<QListWidgetItem*> selected = list->selectedItems();
      return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      if (index < 0 || index >= list->count()) return LB_ERR;
      // Lengths count ANSI bytes without the terminator. LB_GETTEXT writes those bytes and a '\0'
      // into the caller's buffer, which must hold length plus one: "Ab" answers 2 and fills 3
      // bytes.
      std::string bytes = ToAnsi(list->item(index)->text());
      if (message == LB_GETTEXTLEN) return static_cast<LRESULT>(bytes.size());
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      std::copy(bytes.begin(), bytes.end(), buffer);
      buffer[bytes.size()] = '\0';
      return static_cast<LRESULT>(bytes.size());
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterListBoxClass() {
  WNDCLASS windowClass = DefaultWindowClass("ListBox", ListBoxProcedure);
  return RegisterControlClass(&windowClass, MakeListBox);
}
