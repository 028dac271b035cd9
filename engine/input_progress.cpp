// The bar's steps: one for each whole percent of the input read, from 1 to 100.
// Keeps no state of its own beyond the InputProgress it moves.
#include "input_progress.h"

void InputProgress::Start(ProgressBar* bar, ByteSource& source) {
  bar_ = bar;
  source.Measure(&size_, &position_);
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
