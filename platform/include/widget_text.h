// How program text travels through a Qt widget and back, for the layer's controls and a control
// library's: 8-bit program text is UTF-8. Keeps nothing.
#pragma once

#include <QString>
#include <string>

#include "win_types.h"

// A byte outside any well-formed sequence (a name from a disk written in another encoding)
// becomes the lone surrogate STRAY_BYTE_BASE + byte, which no well-formed text holds and which
// Qt draws as a replacement mark; written back, it is that byte again, so a name shown in a
// window still opens.
constexpr char16_t STRAY_BYTE_BASE = 0xDC00;
QString FromAnsi(LPCSTR text);
// The bytes of text, of whole characters only while they fit in limit bytes.
std::string ToAnsi(const QString& text, std::size_t limit = std::string::npos);
// The count of bytes ToAnsi gives for text.
int AnsiLength(const QString& text);
// Copies the bytes of as many whole characters as fit in size - 1 bytes, and a NUL; returns
// the number of bytes copied.
int CopyAnsi(const QString& text, LPSTR buffer, int size);
