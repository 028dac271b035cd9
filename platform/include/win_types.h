// The integer and handle types of the Windows USER/KERNEL calls that the program makes.
// Handles are opaque pointers; only the layer's own implementation knows what they hold.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

struct HWND__;
struct HICON__;
struct HCURSOR__;
struct HINSTANCE__;
struct HDROP__;
using HWND = HWND__*;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HINSTANCE = HINSTANCE__*;
using HDROP = HDROP__*;
using HBRUSH = std::uintptr_t;  // a system colour index + 1; brushes are never objects here

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr WORD LOWORD(std::uintptr_t value) {
  return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value) {
  return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

// A resource is named by a string or by a number below 0x10000 passed in the pointer itself.
inline LPCSTR MAKEINTRESOURCE(WORD number) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(number));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
