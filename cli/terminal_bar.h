// The command's progress bar: one line on a terminal, drawn only once a run has lasted a
// while, redrawn when the percent changes and erased when the run ends.
#pragma once

#include <cstdint>
#include <string>

#include "progress.h"

// Milliseconds from some fixed point; the bar only subtracts two readings.
using MonotonicClock = int64_t (*)();

int64_t ReadMonotonicClock();

class TerminalBar final : public ProgressBar {
 public:
  static constexpr int64_t QUIET_MS = 500;  // a run shorter than this draws nothing
  static constexpr int CELLS = 30;          // the width of the bar itself

  // Draws on fd, labelled with label (the input's name); the run is taken to start now.
  TerminalBar(int fd, std::string label, MonotonicClock clock = ReadMonotonicClock);
  ~TerminalBar();  // erases the line, if anything was drawn

  TerminalBar(const TerminalBar&) = delete;
  TerminalBar& operator=(const TerminalBar&) = delete;

  void SetPos(int percent) override;

 private:
  void Draw(int percent);

  int fd_;
  std::string label_;
  MonotonicClock clock_;
  int64_t start_;
  size_t drawnWidth_ = 0;  // the columns the drawn line covers; 0 while nothing is drawn
};
