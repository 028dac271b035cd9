// The seam through which a run reports how much of its input it has read.
// The window connects its progress bar here, the command its terminal bar.
#pragma once

class ProgressBar {
 public:
  // Moves the bar to percent, from 1 to 100. The engine calls it only when the value changes,
  // so an implementation may repaint on every call.
  virtual void SetPos(int percent) = 0;

 protected:
  ~ProgressBar() = default;
};
