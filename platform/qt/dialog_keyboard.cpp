// IsDialogMessage: the keyboard interface of every dialog, modeless or modal.
// Keeps nothing; the order of a dialog's controls is its template order.
#include <vector>

#include "../ascii_case.h"
#include "win_messages.h"
#include "win_styles.h"
#include "win_user.h"
#include "window.h"

namespace {

// Each control says what it is, so that the keys treat a library's controls as the built-in
// ones, whatever their class names.
LRESULT DialogCode(HWND window) {
  return SendMessage(window, WM_GETDLGCODE, 0, 0);
}

bool IsPushButton(HWND window) {
  return (DialogCode(window) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool IsStatic(HWND window) {
  return (DialogCode(window) & DLGC_STATIC) != 0;
}

bool CanTakeFocus(HWND window) {
  return IsWindowEnabled(window) && IsWindowVisible(window) && !IsStatic(window);
}

// The index of the control that has the focus, or -1.
int FocusIndex(HWND dialog) {
  HWND focus = GetFocus();
  for (std::size_t i = 0; i < dialog->Children.size(); ++i) {
    if (dialog->Children[i] == focus) return static_cast<int>(i);
  }
  return -1;
}

// The next (or previous) enabled, visible tab stop after index, wrapping around.
HWND NextTabStop(HWND dialog, int index, bool backwards) {
  int count = static_cast<int>(dialog->Children.size());
  if (count == 0) return nullptr;
  if (index < 0) index = backwards ? 0 : count - 1;
  for (int step = 1; step <= count; ++step) {
    int i = ((backwards ? index - step : index + step) % count + count) % count;
    HWND child = dialog->Children[static_cast<std::size_t>(i)];
    if ((child->Style & WS_TABSTOP) && CanTakeFocus(child)) return child;
  }
  return nullptr;
}

void MoveFocus(HWND control, Qt::FocusReason reason) {
  if (control && control->Widget) control->Widget->setFocus(reason);
}

// A click on a push button from the keyboard, as the mouse would give it: BN_CLICKED from the
// button itself. A command with no button behind it goes to the dialog directly.
void ClickButtonOrSend(HWND dialog, int id, HWND button) {
  if (button && IsPushButton(button)) {
    if (IsWindowEnabled(button)) SendMessage(button, BM_CLICK, 0, 0);
    return;
  }
  SendCommand(dialog, id, button, BN_CLICKED);
}

HWND DefaultPushButton(HWND dialog) {
  for (HWND child : dialog->Children) {
    if (DialogCode(child) & DLGC_DEFPUSHBUTTON) return child;
  }
  return nullptr;
}

// The character after a single "&" in text, lower-cased, or 0.
char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return LowerAscii(text[i + 1]);
  }
  return 0;
}

bool HandleMnemonic(HWND dialog, char key) {
  int count = static_cast<int>(dialog->Children.size());
  int start = FocusIndex(dialog);
  for (int step = 1; step <= count; ++step) {
    int i = ((start + step) % count + count) % count;
    HWND child = dialog->Children[static_cast<std::size_t>(i)];
    bool isStatic = IsStatic(child);
    if (!IsPushButton(child) && !isStatic) continue;
    if (isStatic && ((child->Style & SS_NOPREFIX) || (child->Style & SS_TYPEMASK) == SS_ICON))
      continue;
    char text[256];
    GetWindowText(child, text, sizeof text);
    if (MnemonicOf(text) != key || !IsWindowEnabled(child)) continue;
    if (isStatic) {
      // A label's mnemonic moves to the control that follows it.
      MoveFocus(NextTabStop(dialog, i, false), Qt::ShortcutFocusReason);
    } else {
      ClickButtonOrSend(dialog, child->Id, child);
    }
    return true;
  }
  return false;
}

bool BelongsTo(HWND window, HWND dialog) {
  for (; window; window = window->Parent) {
    if (window == dialog) return true;
    if (!(window->Style & WS_CHILD)) return false;
  }
  return false;
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (!IsWindow(dialog) || !message || !BelongsTo(message->hwnd, dialog)) return FALSE;
  if (message->message == WM_SYSCHAR) {
    return HandleMnemonic(dialog, static_cast<char>(message->wParam)) ? TRUE : FALSE;
  }
  if (message->message != WM_KEYDOWN) return FALSE;
  switch (message->wParam) {
    case VK_TAB: {
      bool backwards = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
      MoveFocus(NextTabStop(dialog, FocusIndex(dialog), backwards),
                backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      return TRUE;
    }
    case VK_RETURN: {
      HWND focus = GetFocus();
      HWND button = focus && focus->Parent == dialog && IsPushButton(focus)
                        ? focus
                        : DefaultPushButton(dialog);
      ClickButtonOrSend(dialog, button ? button->Id : IDOK, button);
      return TRUE;
    }
    case VK_ESCAPE:
      ClickButtonOrSend(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      return TRUE;
    default:
      return FALSE;
  }
}
