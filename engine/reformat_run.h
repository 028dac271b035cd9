// One reformatting run: the pass over the input's lines, which alone decides what becomes of
// them. Keeps everything a run changes: the read block, the reader, the output and the progress.
#pragma once

#include <cstddef>

#include "input_progress.h"
#include "line_input.h"
#include "progress.h"
#include "result.h"
#include "word_output.h"

// Large enough (about 600 KB) to be kept in static storage: the engine's memory stays the
// same whatever the input, and nothing is allocated per run.
class ReformatRun {
 public:
  ReformatRun() : reader_(block_, INPUT_BLOCK_SIZE) {}
  ReformatRun(const ReformatRun&) = delete;
  ReformatRun& operator=(const ReformatRun&) = delete;

  // Reformats what inFd holds from its read position on into outFd; bar may be null. On
  // RF_READ_ERROR, *outputStarted tells whether a line had been read, so that the output holds
  // part of a result.
  ResultCode Run(ProgressBar* bar, int inFd, int outFd, bool* outputStarted);

 private:
  // Large enough that a read call fetches many lines.
  static constexpr size_t INPUT_BLOCK_SIZE = 256 * 1024;

  ResultCode Pass(bool* firstLineRead);
  // Reads the next line and reports the read position to the bar.
  bool ReadLine(TextLine& line) {
    const bool got = reader_.ReadLine(line);
    progress_.Reached(reader_.Position());
    return got;
  }

  char block_[INPUT_BLOCK_SIZE + SCAN_SLACK];
  LineReader reader_;
  WordOutput output_;
  InputProgress progress_;
};
