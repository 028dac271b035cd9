// Window classes by name: the attributes that a window of a class gets when it is created.
// Built in: the controls "Edit", "Button", "Static", "ScrollBar", "ListBox" and the dialog class.
#pragma once

#include "win_types.h"

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// A class whose windows are dialogs reserves at least this many extra window bytes.
constexpr int DLGWINDOWEXTRA = 30;

// The class of dialogs whose template names none.
inline constexpr const char* DIALOG_CLASS_NAME = "#32770";

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = 0;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// The attributes that every class of the layer, of a control library and of the program starts
// from, so that all their windows agree: redrawn when resized, the arrow cursor, the window
// colour as background, no extra bytes, no icon.
WNDCLASS DefaultWindowClass(LPCSTR className, WNDPROC procedure);
// The same for a dialog class, which reserves DLGWINDOWEXTRA bytes.
WNDCLASS DefaultDialogClass(LPCSTR className, WNDPROC procedure);

// Class names match without regard to ASCII case. Registering a name twice fails.
BOOL RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// Fills windowClass from the registered class; lpszClassName then points into the registry.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
