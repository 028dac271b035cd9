// Progress of a run: how much of the input has been read, as a share the bar shows in whole
// percents. Keeps the input's size, the read position and where the bar's next step lies.
#pragma once

#include <cstdint>

#include "byte_ends.h"
#include "progress.h"

class InputProgress {
 public:
  // Measures the input's size (a pipe has none: the bar then stays put), and puts the bar at its
  // first position, 1. bar may be null.
  void Start(ProgressBar* bar, ByteSource& source);

  // The read position where the bar's next step is due: past the end when there is none.
  int64_t NextStep() const { return nextStep_; }

  // The input offset that reading starts from: where the source stood at the start.
  int64_t StartOffset() const { return position_; }

  // Records that position bytes have been read, and moves the bar when that reaches a new whole
  // percent. Every byte of the file counts, CRs and a Ctrl-Z with what follows it included.
  void Reached(int64_t position) {
    position_ = position;
    if (position >= nextStep_) Move();
  }

  int64_t Size() const { return size_; }
  int64_t Position() const { return position_; }

 private:
  void Move();

  ProgressBar* bar_ = nullptr;
  int64_t size_ = 0;  // 0 when it cannot be measured
  int64_t position_ = 0;
  int64_t nextStep_ = INT64_MAX;
};
