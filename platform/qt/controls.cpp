// The built-in control classes: their widgets, their window procedures and their
// notifications. Keeps nothing; the class registry keeps each class with its factory.
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include "../control_library.h"
#include "../win_messages.h"
#include "../win_styles.h"
#include "../win_user.h"
#include "../window_class.h"
#include "builtin_controls.h"
#include "icon.h"
#include "window.h"

namespace {

// Text that the window procedures share: WM_GETTEXT and WM_GETTEXTLENGTH over a QString.
LRESULT AnswerTextQuery(const QString& text, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXTLENGTH) return text.size();
  return CopyAnsi(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
}

// ---- Edit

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
  auto* edit = qobject_cast<QLineEdit*>(window->Widget.data());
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
      return 0;
  }
}

// ---- Button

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
  auto* button = qobject_cast<QPushButton*>(window->Widget.data());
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
      return 0;
  }
}

// ---- Static

// Static text shows "&x" as an underlined x unless SS_NOPREFIX; "&&" shows one "&".
void ShowStaticText(QLabel* label, DWORD style, const QString& text) {
  QString lines = text;
  lines.remove(QLatin1Char('\r'));
  if (style & SS_NOPREFIX) {
    label->setTextFormat(Qt::PlainText);
    label->setText(lines);
    return;
  }
  QString html;
  bool mnemonic = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QChar c = lines[i];
    if (c == QLatin1Char('&') && i + 1 < lines.size()) {
      QChar next = lines[++i];
      if (next == QLatin1Char('&')) {
        html += QStringLiteral("&amp;");
      } else {
        html += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
        mnemonic = true;
      }
    } else if (c == QLatin1Char('\n')) {
      html += QStringLiteral("<br>");
    } else {
      html += QString(c).toHtmlEscaped();
    }
  }
  label->setTextFormat(mnemonic ? Qt::RichText : Qt::PlainText);
  label->setText(mnemonic ? html
                          : QString(lines).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

QWidget* MakeStatic(const ControlTemplate& control, QWidget* dialog) {
  auto* label = new QLabel(dialog);
  DWORD kind = control.Style & SS_TYPEMASK;
  if (kind == SS_ICON) {
    if (HICON icon = LoadIcon(nullptr, control.Text.c_str())) label->setPixmap(IconPixmap(icon));
    return label;
  }
  Qt::Alignment horizontal = kind == SS_CENTER  ? Qt::AlignHCenter
                             : kind == SS_RIGHT ? Qt::AlignRight
                                                : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setWordWrap(true);
  ShowStaticText(label, control.Style, FromAnsi(control.Text.c_str()));
  return label;
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* label = qobject_cast<QLabel*>(window->Widget.data());
  if (!label) return 0;
  switch (message) {
    case WM_SETTEXT:
      window->Text = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
      if ((window->Style & SS_TYPEMASK) != SS_ICON) {
        ShowStaticText(label, window->Style, window->Text);
      }
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return AnswerTextQuery(window->Text, message, wParam, lParam);
    default:
      return 0;
  }
}

// ---- ScrollBar

// A scroll bar painted as Qt paints one, with the painter clipped to the bar. Without a clip
// Qt's raster engine hands a fill of many short spans (the style's groove is drawn with
// antialiased lines, a span per pixel) to its thread pool and waits for the pool; with one it
// fills them itself, to the same pixels. A bar repainted at every percent of a run took
// 0.12 ms a repaint the first way and 0.02 ms the second.
class ClippedScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Under the mouse Qt's own paint shows the hovered or the pressed part, which only it knows.
    if (underMouse() || isSliderDown()) {
      QScrollBar::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
  }
};

QWidget* MakeScrollBar(const ControlTemplate& control, QWidget* dialog) {
  auto* bar = new ClippedScrollBar((control.Style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, dialog);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}

LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* bar = qobject_cast<QScrollBar*>(window->Widget.data());
  if (!bar) return 0;
  switch (message) {
    case SBM_SETPOS: {
      int old = bar->value();
      int position = static_cast<int>(wParam);
      // Repainted only on a change, so that a caller may set the position for every line.
      if (std::clamp(position, bar->minimum(), bar->maximum()) != old) {
        bar->setValue(position);
        if (lParam) bar->repaint();
      }
      return old;
    }
    case SBM_GETPOS:
      return bar->value();
    case SBM_SETRANGE:
      bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = bar->minimum();
      if (lParam) *reinterpret_cast<int*>(lParam) = bar->maximum();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// ---- ListBox

int CompareIgnoringAsciiCase(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

QWidget* MakeListBox(const ControlTemplate& control, QWidget* dialog) {
  auto* list = new QListWidget(dialog);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!(control.Style & WS_BORDER)) list->setFrameShape(QFrame::NoFrame);
  list->setVerticalScrollBarPolicy((control.Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (control.Style & LBS_NOTIFY) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [list] { NotifyParent(FindWindowOfWidget(list), LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list] { NotifyParent(FindWindowOfWidget(list), LBN_DBLCLK); });
  }
  return list;
}

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* list = qobject_cast<QListWidget*>(window->Widget.data());
  if (!list) return 0;
  int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case LB_ADDSTRING: {
      QString text = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
      int row = list->count();
      if (window->Style & LBS_SORT) {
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
      if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return index < 0 ? 0 : LB_ERR;
      }
      list->setCurrentRow(index);
      return index;
    }
    case LB_GETCURSEL: {
      QList<QListWidgetItem*> selected = list->selectedItems();
      return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      if (index < 0 || index >= list->count()) return LB_ERR;
      QString text = list->item(index)->text();
      if (message == LB_GETTEXTLEN) return text.size();
      QByteArray bytes = text.toLatin1();
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      std::copy(bytes.begin(), bytes.end(), buffer);
      buffer[bytes.size()] = '\0';
      return bytes.size();
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterControl(const char* name, WNDPROC procedure, ControlFactory factory) {
  WNDCLASS windowClass = DefaultWindowClass(name, procedure);
  RegisterControlClass(&windowClass, factory);
}

}  // namespace

void RegisterBuiltinControls() {
  static const bool registered = [] {
    RegisterControl("Edit", EditProcedure, MakeEdit);
    RegisterControl("Button", ButtonProcedure, MakeButton);
    RegisterControl("Static", StaticProcedure, MakeStatic);
    RegisterControl("ScrollBar", ScrollBarProcedure, MakeScrollBar);
    RegisterControl("ListBox", ListBoxProcedure, MakeListBox);
    return true;
  }();
  (void)registered;
}
