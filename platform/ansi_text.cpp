// The 8-bit text calls: AnsiUpper over the Latin-1 character set, and lstrcpy.
// Keeps nothing.
#include <cstring>

#include "win_kernel.h"
#include "win_user.h"

LPSTR AnsiUpper(LPSTR text) {
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
    // Latin-1 keeps its accented capitals 0x20 below the small letters; 0xF7 is the
    // division sign, and 0xDF and 0xFF have no capital in the set.
    if ((*p >= 'a' && *p <= 'z') || (*p >= 0xE0 && *p <= 0xFE && *p != 0xF7)) {
      *p = static_cast<unsigned char>(*p - 0x20);
    }
  }
  return text;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  return std::strcpy(destination, source);
}
