// The tests' view inside windows, answered from the layer's own handles.
// Keeps nothing.
#include "window_probe.h"

#include "win_user.h"
#include "window.h"

std::vector<HWND> ControlsOf(HWND dialog) {
  return IsWindow(dialog) ? dialog->Children : std::vector<HWND>{};
}

WNDPROC ProcedureOf(HWND window) {
  return IsWindow(window) ? window->Procedure : nullptr;
}

bool InModalRun(HWND dialog) {
  return IsWindow(dialog) && dialog->ModalLoop;
}

bool HasEnded(HWND dialog) {
  return IsWindow(dialog) && dialog->Ended;
}

int CountOpenWindows() {
  return CountLiveWindows();
}
