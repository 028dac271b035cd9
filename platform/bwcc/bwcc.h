// libbwcc's entry points: modal and modeless dialogs in the library's look, its dialog window
// procedure, and the registration of its window classes "bordlg" and "BorShade".
#pragma once

#include "win_types.h"

#if defined(BWCC_BUILDING_LIBRARY)
#define BWCC_API __attribute__((visibility("default")))
#else
#define BWCC_API
#endif

// The program's calls by ordinal map to these entry points:
//   ordinal  3  BorDialogBox
//   ordinal  5  BorCreateDialog
//   ordinal  6  BorDefDialogProc
//   ordinal 11  BorRegister
//
// The library calls the platform layer that the program links and brings no copy of its own,
// so that its classes land in the program's registry: link the CMake target bwcc, which puts
// the platform layer after the library on the link line.
//
// Window classes, available after any call of BorRegister, BorDialogBox or BorCreateDialog:
//   "bordlg"    a dialog class (DLGWINDOWEXTRA extra bytes, procedure BorDefDialogProc).
//   "BorShade"  the frame control. The low digit of its style chooses the kind: 6 a raised
//               panel, any other a recessed box (templates use 1). Its interior is drawn in
//               the edit field's colour when recessed, in the dialog face when raised. Frames
//               lie beneath every other control of their dialog, larger frames beneath
//               smaller ones, whatever their template order.
extern "C" {

// Runs a dialog modally from its template, with the arguments of DialogBoxParam: the dialog's
// end value, or -1 when it cannot be created (no such template, an unknown class).
BWCC_API int BorDialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM param);

// Creates a modeless dialog from its template, with the arguments of CreateDialogParam: the
// dialog window, or null when it cannot be created.
BWCC_API HWND BorCreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner,
                              DLGPROC procedure, LPARAM param);

// The window procedure of the library's dialogs, also for a program's own dialog class: the
// default dialog processing, and the library's look given to the dialog and its controls
// when WM_INITDIALOG arrives, before the dialog procedure sees it.
BWCC_API LRESULT BorDefDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the library's window classes unless they are registered already; TRUE when they
// are available afterwards. May be called any number of times.
BWCC_API BOOL BorRegister(void);
}
