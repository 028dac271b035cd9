// The engine's progress seam on the main window's scroll-bar control, for a run on a second
// thread. Keeps the bar's handle and whether the run is to halt, for the length of one run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "progress.h"
#include "win_types.h"

class ScrollBarProgress final : public ProgressBar {
 public:
  explicit ScrollBarProgress(HWND bar) : Bar(bar) {}
  // On the run's thread: the bar moves on the window's thread. Once Halt has been called, the
  // run stops here for good, its output files open and nothing more written.
  void SetPos(int percent) override;
  // On the run's thread, when the run is over.
  void Finish();
  // On the window's thread: returns once the run has stopped at its next step, false, or has
  // ended, true. Its first step comes after both files are open. A run that reaches no step
  // within HALT_WAIT is given up on, false, and goes on: it may be stuck in a read or a write,
  // or read an input of no size, which takes no step after the first.
  bool Halt();
  static constexpr std::chrono::seconds HALT_WAIT{2};

 private:
  HWND Bar;
  std::mutex Lock;
  std::condition_variable Changed;
  bool Halting = false;
  bool Halted = false;
  bool Finished = false;
};
