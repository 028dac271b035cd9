// The 8-bit text calls: AnsiUpper over UTF-8, and lstrcpy.
// Keeps nothing.
#include <cstring>

#include "text_case.h"
#include "win_kernel.h"
#include "win_user.h"

LPSTR AnsiUpper(LPSTR text) {
  UpperCaseText(text, std::strlen(text));
  return text;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  return std::strcpy(destination, source);
}
