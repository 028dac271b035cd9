// The engine's progress seam on the main window's scroll-bar control.
// Keeps the bar's handle for the length of one run.
#pragma once

#include "progress.h"
#include "win_types.h"

class ScrollBarProgress final : public ProgressBar {
 public:
  explicit ScrollBarProgress(HWND bar) : Bar(bar) {}
  // Repaints at once: the run does not return to the message loop until it ends.
  void SetPos(int percent) override;

 private:
  HWND Bar;
};
