// The Windows USER calls that the program makes, on the opaque handles of win_types.h.
// Dialog controls notify their dialog synchronously, inside the call that changed them.
#pragma once

#include "win_types.h"

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON2 = 0x0100;

inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;

constexpr HBRUSH COLOR_WINDOW = 5;

constexpr int GWL_STYLE = -16;

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most size - 1 characters and a NUL; returns the number copied.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

BOOL EnableWindow(HWND window, BOOL enable);  // returns TRUE when it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL ShowWindow(HWND window, int showCommand);
BOOL DestroyWindow(HWND window);
HWND GetParent(HWND window);
// GW_CHILD: a dialog's first control; GW_HWNDNEXT: the control after window. Controls follow
// one another in template order. Null past the last.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND window, UINT relation);
HWND GetFocus();
HWND SetFocus(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
int GetClassName(HWND window, LPSTR buffer, int size);
// GWL_STYLE: the window's style, WS_DISABLED as enabling left it; 0 for any other index.
LONG GetWindowLong(HWND window, int index);
short GetKeyState(int virtualKey);

int SetScrollPos(HWND window, int bar, int position, BOOL redraw);  // returns the old position
int GetScrollPos(HWND window, int bar);
void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);

// Shows a modal box owned by owner (which may be null) and returns the button chosen.
// Types MB_OK and MB_YESNO; icons hand, question, exclamation, information.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);  // returns the cursor it replaces
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// Dialogs. The template is looked up in the program's resources, its name without regard to
// case or as MAKEINTRESOURCE(number). procedure receives WM_INITDIALOG (with param), WM_COMMAND,
// WM_CLOSE and WM_DESTROY before the default dialog handling, which it suppresses by
// returning TRUE.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                       LPARAM param);
// Runs the dialog modally with owner disabled; returns the EndDialog result, or -1 when the
// dialog cannot be created.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM param);
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog keyboard interface: Tab and Shift+Tab between tab stops in template order,
// Alt+mnemonic, Enter for the default (or the focused) push button, Escape for control 2.
BOOL IsDialogMessage(HWND dialog, MSG* message);
BOOL MapDialogRect(HWND dialog, RECT* rect);

// Ends the running message loop (RunMessageLoop, own_calls.h) with exitCode.
void PostQuitMessage(int exitCode);

// Upper-cases UTF-8 text in place, as UpperCaseText (text_case.h) does.
LPSTR AnsiUpper(LPSTR text);
