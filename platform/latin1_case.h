// The case of the program's 8-bit character set, Latin-1, shared by AnsiUpper and by the
// path resolution that must find again a file whose name AnsiUpper has changed.
#pragma once

// Latin-1 keeps its accented capitals 0x20 below the small letters; 0xF7 is the division
// sign, and 0xDF and 0xFF have no capital in the set.
inline unsigned char UpperLatin1(unsigned char c) {
  bool small = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
  return small ? static_cast<unsigned char>(c - 0x20) : c;
}
