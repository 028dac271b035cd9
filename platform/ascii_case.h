// The case of ASCII letters, as names of classes, resources, mnemonics and file patterns
// compare: only a to z fold, whatever the locale. Keeps nothing.
#pragma once

#include <cstddef>
#include <string_view>

inline unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(static_cast<unsigned char>(a[i])) !=
        UpperAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
