// What the tests of the layer, of libbwcc and of the program look at inside a window that no
// program call shows: its controls, its procedure, its modal run, the windows still open.
// Keeps nothing; every answer is read from the windows at the time of the call.
#pragma once

#include <vector>

#include "win_types.h"

// The controls of a dialog in template order.
std::vector<HWND> ControlsOf(HWND dialog);
// The procedure that the window's class gave it.
WNDPROC ProcedureOf(HWND window);
// Whether the dialog runs modally now, inside DialogBoxParam.
bool InModalRun(HWND dialog);
// Whether EndDialog has ended the dialog (its modal run may still be unwinding).
bool HasEnded(HWND dialog);
// The count of windows created and not yet destroyed.
int CountOpenWindows();
