// The program's 8-bit text is UTF-8: where a well-formed sequence (RFC 3629: no overlong form,
// no surrogate, at most U+10FFFF) starts, and its code point. Keeps nothing.
#pragma once

#include <cstddef>

// The length of the well-formed sequence that starts text, of the size bytes there; 0 when
// the first byte begins none (a stray byte, or size 0).
std::size_t Utf8SequenceLength(const unsigned char* text, std::size_t size);
// The code point of a sequence that Utf8SequenceLength has found to be length bytes long.
char32_t DecodeUtf8(const unsigned char* sequence, std::size_t length);
// The bytes of a code point below U+110000 that is no surrogate; returns how many (1 to 4).
std::size_t EncodeUtf8(char32_t codePoint, unsigned char* out);
