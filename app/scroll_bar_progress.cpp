// The progress seam drawn on a scroll bar, from the run's thread.
// Keeps the bar's handle and the run's halting state.
#include "scroll_bar_progress.h"

#include "own_calls.h"
#include "win_messages.h"
#include "win_user.h"

void ScrollBarProgress::SetPos(int percent) {
  std::unique_lock<std::mutex> held(Lock);
  if (Halting) {
    Halted = true;
    Changed.notify_all();
    Changed.wait(held, [] { return false; });
  }
  HWND bar = Bar;
  PostToWindowThread([bar, percent] { SetScrollPos(bar, SB_CTL, percent, TRUE); });
}

void ScrollBarProgress::Finish() {
  std::lock_guard<std::mutex> held(Lock);
  Finished = true;
  Changed.notify_all();
}

bool ScrollBarProgress::Halt() {
  std::unique_lock<std::mutex> held(Lock);
  Halting = true;
  Changed.wait_for(held, HALT_WAIT, [this] { return Halted || Finished; });
  return Finished;
}
