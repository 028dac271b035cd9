// The registration of the built-in control classes and the text answer that the controls which
// show their text share. Keeps nothing.
#include "builtin_controls.h"

#include "control_library.h"
#include "win_messages.h"

void RegisterBuiltinControls() {
  RegisterEditClass();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterScrollBarClass();
  RegisterListBoxClass();
}

LRESULT AnswerTextQuery(const QString& text, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXTLENGTH) return AnsiLength(text);
  return CopyAnsi(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
}
