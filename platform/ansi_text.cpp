// The 8-bit text calls: AnsiUpper over the Latin-1 character set, and lstrcpy.
// Keeps nothing.
#include <cstring>

#include "latin1_case.h"
#include "win_kernel.h"
#include "win_user.h"

LPSTR AnsiUpper(LPSTR text) {
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) *p = UpperLatin1(*p);
  return text;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  return std::strcpy(destination, source);
}
