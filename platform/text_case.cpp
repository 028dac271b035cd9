// Upper-casing of UTF-8 text through the C library's Unicode tables.
// Keeps the one locale object those tables are read through, for the whole run.
#include "text_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstring>

#include "ascii_case.h"
#include "utf8.h"

namespace {

// The case tables of C.UTF-8 cover all of Unicode and do not depend on the user's locale, so
// a name is upper-cased the same way for everyone. Where the C library lacks that locale,
// the null object leaves every letter beyond ASCII as it is.
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

// Only one-to-one pairs: a letter whose capital lowers to another letter (the dotless i,
// the long s, the final sigma, the title-case digraphs) would no longer say which was meant.
char32_t UpperLetter(char32_t letter) {
  locale_t locale = UnicodeLocale();
  if (!locale) return letter;
  auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(letter), locale));
  if (towlower_l(static_cast<wint_t>(upper), locale) != static_cast<wint_t>(letter)) return letter;
  return upper;
}

}  // namespace

void UpperCaseText(char* text, std::size_t size) {
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  for (std::size_t i = 0; i < size;) {
    std::size_t length = utf8::SequenceLength(bytes + i, size - i);
    if (length == 0) {
      ++i;
    } else if (length == 1) {
      bytes[i] = UpperAscii(bytes[i]);
      ++i;
    } else {
      char32_t letter = utf8::Decode(bytes + i, length);
      unsigned char upper[4];
      // A capital of another length would move every byte after it, and AnsiUpper works in
      // place on its caller's buffer.
      if (utf8::Encode(UpperLetter(letter), upper) == length) std::memcpy(bytes + i, upper, length);
      i += length;
    }
  }
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  UpperCaseText(upper.data(), upper.size());
  return upper;
}
