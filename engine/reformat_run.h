// One reformatting run: the pass over the input's lines, which alone decides what becomes of
// them. Keeps everything a run changes: the read block, the reader, the output and the progress.
#pragma once

#include <cstddef>

#include "byte_ends.h"
#include "input_progress.h"
#include "line_input.h"
#include "progress.h"
#include "reformat.h"
#include "result.h"
#include "word_output.h"

// About 600 KB, allocated once for each run and the same whatever the input, so that a run's
// memory is fixed; runs share nothing but the scans, and may go on at once on several threads.
class ReformatRun {
 public:
  ReformatRun() : reader_(block_, INPUT_BLOCK_SIZE) {}
  ReformatRun(const ReformatRun&) = delete;
  ReformatRun& operator=(const ReformatRun&) = delete;

  // Reformats what source holds from where it stands into sink; bar may be null. On
  // RF_READ_ERROR, *outputStarted tells whether a line had been read, so that the output holds
  // part of a result. After a read or write error *systemError holds its errno.
  ResultCode Run(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                 const ReformatOptions& options, bool* outputStarted, int* systemError);

 private:
  // Large enough that a read call fetches many lines.
  static constexpr size_t INPUT_BLOCK_SIZE = 256 * 1024;

  // Kept out of its callers, so that inlining the per-line calls into it is decided for the pass
  // alone, not for whatever the pass would be inlined into.
  template <bool KEEP_LONG, bool JOIN_HYPHENS>
  [[gnu::noinline]] ResultCode Pass(bool* firstLineRead);
  // Copies a line too long for the rules, cur, with the pieces of it that follow, as one line:
  // without the spaces before its newline, and only up to a NUL, as every line. Returns true
  // with cur its last piece and next the line after it, or false with *end telling how the run
  // ends.
  bool KeepLongLine(TextLine*& cur, TextLine*& next, ResultCode* end);
  // Hands the words of next, a line that continues the paragraph, and of the lines after it that
  // go the same way, to the output. afterHyphen: the line before next may end with a hyphen.
  // Returns whether the last line handed on may.
  template <bool KEEP_LONG, bool JOIN_HYPHENS>
  [[gnu::always_inline]] bool JoinLines(TextLine& next, bool afterHyphen);
  // Reads the next line and reports the read position to the bar. Nearly every line of a run
  // passes here, so it is always inlined.
  [[gnu::always_inline]] LineRead ReadLine(TextLine& line) {
    const LineRead read = reader_.ReadLine(line);
    progress_.Reached(reader_.Position());
    return read;
  }

  char block_[INPUT_BLOCK_SIZE + SCAN_SLACK];
  LineReader reader_;
  WordOutput output_;
  InputProgress progress_;
  ReformatOptions options_;
};
