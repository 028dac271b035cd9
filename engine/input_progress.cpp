// The bar's steps: one for each whole percent of the input read, from 1 to 100.
// Keeps no state of its own beyond the InputProgress it moves.
#include "input_progress.h"

#include <unistd.h>

void InputProgress::Start(ProgressBar* bar, int fd) {
  bar_ = bar;
  off_t here = lseek(fd, 0, SEEK_CUR);
  off_t end = here < 0 ? -1 : lseek(fd, 0, SEEK_END);
  if (here >= 0) lseek(fd, here, SEEK_SET);
  size_ = end > 0 ? end : 0;
  position_ = here > 0 ? here : 0;
  nextStep_ = size_ > 0 ? 0 : INT64_MAX;
  if (bar_) bar_->SetPos(1);
}

void InputProgress::Move() {
  int64_t percent = position_ * 100 / size_;
  if (percent > 100) percent = 100;
  if (percent > 1 && bar_) bar_->SetPos(static_cast<int>(percent));
  // The bar starts at 1, so the next report is due when the percent passes max(percent, 1).
  int64_t shown = percent > 1 ? percent : 1;
  nextStep_ = shown >= 100 ? INT64_MAX : ((shown + 1) * size_ + 99) / 100;
}
