// The library's look for a whole dialog: its face, palette and the drawing of its controls.
// Keeps one drawing style for all the library's dialogs.
#pragma once

#include "win_types.h"

inline constexpr const char* BWCC_DIALOG_CLASS = "bordlg";

// Gives the dialog and every control in it the library's look; the controls must exist.
void ApplyDialogLook(HWND dialog);
