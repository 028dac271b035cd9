// The owner of a modal run (a dialog or a message box): disabled while the run lasts, then
// enabled again with the focus back on the control that had it.
#pragma once

#include "win_types.h"

class DisabledOwner {
 public:
  // owner may be null, or a control, whose top-level window is then the one disabled.
  explicit DisabledOwner(HWND owner);
  ~DisabledOwner();
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

 private:
  HWND Owner = nullptr;  // null when there is none or it was disabled already
  HWND Focus = nullptr;
};
