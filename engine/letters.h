// Which characters are letters, and which of them lower-case, as Unicode classes them; and the
// UTF-8 decoding the hyphen rule needs to find them. Keeps nothing.
#pragma once

#include <cstddef>

// Unicode's general categories L* (letters) and Ll (lower-case letters).
bool IsLetter(char32_t c);
bool IsLowerCaseLetter(char32_t c);

constexpr char32_t NOT_A_CHARACTER = 0xFFFFFFFF;

// The character of the well-formed UTF-8 sequence (no overlong form, no surrogate, at most
// U+10FFFF) that starts text[0, length), or NOT_A_CHARACTER when none does.
char32_t FirstCharacter(const char* text, size_t length);

// The character of the well-formed sequence that ends text[0, length) exactly, or
// NOT_A_CHARACTER when none does.
char32_t LastCharacter(const char* text, size_t length);
