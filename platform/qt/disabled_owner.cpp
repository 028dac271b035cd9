// Disables a modal run's owner and gives its focus back afterwards.
// Keeps the owner and its focused control for the length of the run.
#include "disabled_owner.h"

#include "win_user.h"
#include "window.h"

DisabledOwner::DisabledOwner(HWND owner) {
  if (!IsWindow(owner) || !owner->Widget) return;
  HWND window = FindEnclosingWindow(owner->Widget->window());
  if (!window || !IsWindowEnabled(window)) return;
  Owner = window;
  HWND focus = GetFocus();
  if (focus && DialogOf(focus) == window) Focus = focus;
  // The owner keeps its look and its focused control; the run's window takes the activation.
  EnableWindow(Owner, FALSE);
}

DisabledOwner::~DisabledOwner() {
  if (!IsWindow(Owner)) return;
  EnableWindow(Owner, TRUE);
  // The owner becomes the active window again, and gives the focus back to the control that
  // had it; the window system reports the activation through the event queue.
  if (IsWindow(Focus) && IsWindowEnabled(Focus)) SetFocus(Focus);
  Owner->Widget->activateWindow();
}
