// The registration of the built-in control classes and the text answer that the controls which
// show their text share. Keeps only whether the classes are registered.
#include "builtin_controls.h"

#include "win_messages.h"
#include "window.h"

void RegisterBuiltinControls() {
  static const bool registered = [] {
    RegisterEditClass();
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterScrollBarClass();
    RegisterListBoxClass();
    return true;
  }();
  (void)registered;
}

LRESULT AnswerTextQuery(const QString& text, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXTLENGTH) return AnsiLength(text);
  return CopyAnsi(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
}
