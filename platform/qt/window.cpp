// The window handle calls that do not depend on a control's kind: lookup, messages, the
// default window procedure, enabling, showing, focus, destruction. Keeps the set of live handles.
#include "window.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "control_library.h"
#include "own_calls.h"
#include "utf8.h"
#include "win_messages.h"
#include "win_styles.h"
#include "win_user.h"

namespace {

// Every handle that is created and not yet destroyed; IsWindow checks membership here, so a handle
// drops out as soon as DestroyWindow marks it, though its object lives until its widget is
// deleted.
std::unordered_set<HWND>& LiveWindows() {
  static std::unordered_set<HWND> live;
  return live;
}

// Widget to handle, one entry per widget; an entry outlives DestroyWindow until the handle's
// destructor runs, which is why FindWindowOfWidget also checks Destroyed.
std::unordered_map<const QWidget*, HWND>& WindowsByWidget() {
  static std::unordered_map<const QWidget*, HWND> windows;
  return windows;
}

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Keeps every input from a disabled top-level window and its controls. Such a window is not
// disabled in Qt, which would draw each of its controls greyed: a disabled window keeps its
// look, only a disabled control shows it.
class DisabledWindowInput : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the event. receiver->window() is the top-level widget, so a control's
  // input is dropped whenever its dialog's handle carries WS_DISABLED; a top-level widget without
  // a handle lets input through.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsInputEvent(event->type()) || !receiver->isWidgetType()) return false;
    HWND window = FindEnclosingWindow(static_cast<QWidget*>(receiver)->window());
    return window && (window->Style & WS_DISABLED);
  }
};

// Installed at most once, on the first disable of a top-level window; the QPointer clears if the
// filter dies with qApp, so the next call makes a new one.
void InstallDisabledWindowInput() {
  static QPointer<DisabledWindowInput> filter;
  if (filter) return;
  filter = new DisabledWindowInput(qApp);
  qApp->installEventFilter(filter);
}

// Children first, so that no control of a destroyed dialog still passes IsWindow.
void MarkDestroyed(HWND window) {
  for (HWND child : window->Children) MarkDestroyed(child);
  window->Destroyed = true;
  LiveWindows().erase(window);
}

}  // namespace

// QObject(widget) makes the handle a child of its widget, so deleting the widget deletes the
// handle. A second handle made for the same widget replaces the first in the lookup map.
HWND__::HWND__(QWidget* widget, HWND parent, int id, std::string className, WNDPROC procedure,
               DWORD style)
    : QObject(widget),
      Widget(widget),
      Parent(parent),
      Id(id),
      ClassName(std::move(className)),
      Procedure(procedure),
      Style(style) {
  LiveWindows().insert(this);
  WindowsByWidget()[widget] = this;
}

HWND__::~HWND__() {
  LiveWindows().erase(this);
  // The widget pointer is already cleared here: the widget is being destroyed.
  std::erase_if(WindowsByWidget(), [this](const auto& entry) { return entry.second == this; });
}

// A handle marked Destroyed is hidden here while its widget waits for deferred deletion.
HWND FindWindowOfWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  auto it = WindowsByWidget().find(widget);
  if (it == WindowsByWidget().end() || it->second->Destroyed) return nullptr;
  return it->second;
}

// Climbs from inner widgets, such as a control's own parts, to the nearest widget that has a
// handle; null if none does.
HWND FindEnclosingWindow(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (HWND window = FindWindowOfWidget(widget)) return window;
  }
  return nullptr;
}

HWND DialogOf(HWND window) {
  if (window && window->Style & WS_CHILD) return window->Parent;
  return window;
}

int CountLiveWindows() {
  return static_cast<int>(LiveWindows().size());
}

// Bytes that do not start a well-formed sequence are kept one by one as the code unit
// STRAY_BYTE_BASE plus the byte, so ToAnsi can give such bytes from 0x80 up back unchanged. Code
// points above U+FFFF become a surrogate pair, e.g. a four-byte sequence gives two UTF-16 units.
QString FromAnsi(LPCSTR text) {
  QString result;
  if (!text) return result;
  auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t size = std::strlen(text);
  result.reserve(static_cast<qsizetype>(size));
  for (std::size_t i = 0; i < size;) {
    std::size_t length = utf8::SequenceLength(bytes + i, size - i);
    if (length == 0) {
      result += QChar(static_cast<char16_t>(STRAY_BYTE_BASE + bytes[i]));
      ++i;
      continue;
    }
    char32_t codePoint = utf8::Decode(bytes + i, length);
    if (QChar::requiresSurrogates(codePoint)) {
      result += QChar(QChar::highSurrogate(codePoint));
      result += QChar(QChar::lowSurrogate(codePoint));
    } else {
      result += QChar(static_cast<char16_t>(codePoint));
    }
    i += length;
  }
  return result;
}

// Stops before the first character whose bytes would pass limit, so no sequence is cut: with limit
// 4, "aé€" needs 1, 2 and 3 bytes, and the result is "aé". A valid pair is tested first, then the
// stray-byte range, and only a lone surrogate becomes U+FFFD.
std::string ToAnsi(const QString& text, std::size_t limit) {
  std::string bytes;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    char16_t unit = text.at(i).unicode();
    unsigned char encoded[4];
    std::size_t length;
    if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
      length = utf8::Encode(QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()), encoded);
      ++i;
    } else if (unit >= STRAY_BYTE_BASE + 0x80 && unit <= STRAY_BYTE_BASE + 0xFF) {
      encoded[0] = static_cast<unsigned char>(unit - STRAY_BYTE_BASE);
      length = 1;
    } else if (QChar::isSurrogate(unit)) {
      length = utf8::Encode(QChar::ReplacementCharacter, encoded);
    } else {
      length = utf8::Encode(unit, encoded);
    }
    if (bytes.size() + length > limit) break;
    bytes.append(reinterpret_cast<const char*>(encoded), length);
  }
  return bytes;
}

int AnsiLength(const QString& text) {
  return static_cast<int>(ToAnsi(text).size());
}

// size - 1 leaves room for the terminating zero; the count returned leaves it out. With size 1
// only the zero is written; a null buffer or size of zero or less writes nothing and returns 0.
int CopyAnsi(const QString& text, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string bytes = ToAnsi(text, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

// Low word of wParam is the control id, high word the notification code; e.g. id 101 with code 0
// gives wParam 101.
void SendCommand(HWND dialog, int id, HWND control, WORD code) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code),
              reinterpret_cast<LPARAM>(control));
}

void NotifyParent(HWND control, WORD code) {
  if (!IsWindow(control) || !control->Parent) return;
  SendCommand(control->Parent, control->Id, control, code);
}

BOOL IsWindow(HWND window) {
  return window && LiveWindows().count(window) ? TRUE : FALSE;
}

// Synchronous: the class procedure runs on the caller's stack. An unknown or destroyed handle, or
// one without a procedure, answers 0.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window) || !window->Procedure) return 0;
  return window->Procedure(window, message, wParam, lParam);
}

// The first child in template order with that id wins when ids repeat.
HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) return nullptr;
  for (HWND child : dialog->Children) {
    if (child->Id == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  return IsWindow(control) ? control->Id : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// Only the text messages are handled; WM_GETTEXT takes the buffer size in wParam and the buffer in
// lParam, and returns the byte count without the terminating zero.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  switch (message) {
    case WM_SETTEXT:
      window->Text = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyAnsi(window->Text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return AnsiLength(window->Text);
    default:
      return 0;
  }
}

QWidget* GetWindowWidget(HWND window) {
  return IsWindow(window) ? window->Widget.data() : nullptr;
}

BOOL SetWindowText(HWND window, LPCSTR text) {
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// An unknown handle still leaves an empty string in a usable buffer. A negative size is clamped to
// 0 so it cannot turn into a huge WPARAM, and then nothing is written.
int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (!IsWindow(window)) {
    CopyAnsi(QString(), buffer, size);
    return 0;
  }
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(std::max(size, 0)),
                                      reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

// Returns TRUE when the window was disabled before. A control is disabled in Qt and greys; a
// top-level window only gets the WS_DISABLED bit, which the input filter reads. The bit is kept
// for both, so the style stays in step.
BOOL EnableWindow(HWND window, BOOL enable) {
  if (!IsWindow(window) || !window->Widget) return FALSE;
  BOOL wasDisabled = IsWindowEnabled(window) ? FALSE : TRUE;
  if (window->Style & WS_CHILD) {
    window->Widget->setEnabled(enable != FALSE);
  } else {
    InstallDisabledWindowInput();
  }
  if (enable) {
    window->Style &= ~WS_DISABLED;
  } else {
    window->Style |= WS_DISABLED;
  }
  return wasDisabled;
}

// A top-level window answers from its style bit; a control answers from Qt, which also counts a
// disabled ancestor widget.
BOOL IsWindowEnabled(HWND window) {
  if (!IsWindow(window) || !window->Widget) return FALSE;
  if (!(window->Style & WS_CHILD)) return window->Style & WS_DISABLED ? FALSE : TRUE;
  return window->Widget->isEnabled() ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  return IsWindow(window) && window->Widget && window->Widget->isVisible() ? TRUE : FALSE;
}

// Returns whether the widget was visible before. Every command other than SW_HIDE and
// SW_SHOWMINIMIZED shows the widget, and a top-level one is also activated.
BOOL ShowWindow(HWND window, int showCommand) {
  if (!IsWindow(window) || !window->Widget) return FALSE;
  BOOL wasVisible = window->Widget->isVisible() ? TRUE : FALSE;
  switch (showCommand) {
    case SW_HIDE:
      window->Widget->hide();
      break;
    case SW_SHOWMINIMIZED:
      window->Widget->showMinimized();
      break;
    default:
      window->Widget->show();
      if (window->Widget->isWindow()) window->Widget->activateWindow();
      break;
  }
  return wasVisible;
}

// WM_DESTROY goes out while the handle is still live, so the procedure can still use it. If the
// procedure destroyed the window itself, that inner call has already done the rest. Ending
// ModalLoop lets a modal run return.
BOOL DestroyWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  SendMessage(window, WM_DESTROY, 0, 0);
  if (!IsWindow(window)) return TRUE;
  MarkDestroyed(window);
  if (window->ModalLoop) window->ModalLoop->exit(0);
  // Deferred, because the call may come from inside a signal or event of this very widget.
  if (QWidget* widget = window->Widget) {
    // Hidden at once, since deleteLater leaves the widget on screen until control returns to the
    // event loop.
    widget->hide();
    widget->deleteLater();
  }
  return TRUE;
}

HWND GetParent(HWND window) {
  return IsWindow(window) ? window->Parent : nullptr;
}

// GW_CHILD gives the first child; GW_HWNDNEXT gives the next sibling in template order, e.g. of B
// in [A, B, C] index 1 gives C, and of C index 3 gives null. Any other relation gives null.
HWND GetWindow(HWND window, UINT relation) {
  if (!IsWindow(window)) return nullptr;
  const std::vector<HWND>* siblings = nullptr;
  std::size_t next = 0;
  if (relation == GW_CHILD) {
    siblings = &window->Children;
  } else if (relation == GW_HWNDNEXT && (window->Style & WS_CHILD) && IsWindow(window->Parent)) {
    siblings = &window->Parent->Children;
    auto it = std::find(siblings->begin(), siblings->end(), window);
    if (it == siblings->end()) return nullptr;
    next = static_cast<std::size_t>(it - siblings->begin()) + 1;
  }
  return siblings && next < siblings->size() ? (*siblings)[next] : nullptr;
}

HWND GetFocus() {
  return FindEnclosingWindow(QApplication::focusWidget());
}

// The earlier focus is returned even when the new window is unknown and nothing changes.
HWND SetFocus(HWND window) {
  HWND previous = GetFocus();
  if (IsWindow(window) && window->Widget) window->Widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  if (!IsWindow(window) || !window->Widget) return FALSE;
  // Qt always paints the background of the region it repaints, so erase needs nothing more.
  if (rect) {
    // RECT's right and bottom are exclusive, so left 10 and right 30 give a width of 20.
    window->Widget->update(
        QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  } else {
    window->Widget->update();
  }
  return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
  if (!IsWindow(window)) return CopyAnsi(QString(), buffer, size);
  return CopyAnsi(QString::fromStdString(window->ClassName), buffer, size);
}

// Only GWL_STYLE is answered; every other index reads 0.
LONG GetWindowLong(HWND window, int index) {
  if (!IsWindow(window) || index != GWL_STYLE) return 0;
  return static_cast<LONG>(window->Style);
}

void SetDialogData(HWND dialog, void* data) {
  if (IsWindow(dialog)) dialog->DialogData = data;
}

void* GetDialogData(HWND dialog) {
  return IsWindow(dialog) ? dialog->DialogData : nullptr;
}

// Only SB_CTL, a scroll bar control itself, is handled; a window's own bars answer 0 and change
// nothing.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  if (bar != SB_CTL) return 0;
  return static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
}

int GetScrollPos(HWND window, int bar) {
  if (bar != SB_CTL) return 0;
  return static_cast<int>(SendMessage(window, SBM_GETPOS, 0, 0));
}

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  if (bar != SB_CTL) return;
  SendMessage(window, SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
  // repaint draws at once, where update would wait for the event loop.
  if (redraw && IsWindow(window) && window->Widget) window->Widget->repaint();
}

// The control's procedure fills both integers through the pointers passed in wParam and lParam;
// for any other bar they are left untouched.
void GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  if (bar != SB_CTL) return;
  SendMessage(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum),
              reinterpret_cast<LPARAM>(maximum));
}
