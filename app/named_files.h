// The window's run between two files named by their paths: opening both, emptying the output
// once it is known not to be the input, and deleting an output that a failed run left incomplete.
#pragma once

#include <sys/stat.h>

#include <atomic>

#include "reformat.h"

// The output a run has open, for a caller on another thread that may have to delete it while the
// run stands halted or goes on: known once the output is open, before the run's first step.
struct OpenedOutput {
  std::atomic<bool> known{false};
  struct stat file {};
};

// Reformats the file at inputPath into the file at outputPath, created when missing, with the
// window's options; bar, report and opened may be null. The output is refused
// (RF_CANT_OPEN_OUTPUT) when it is the input file under another name, before either file is
// changed. After a failure that leaves the output incomplete, the output is deleted, and
// report->fate tells whether it could be.
ResultCode ReformatNamedFiles(ProgressBar* bar, const char* inputPath, const char* outputPath,
                              RunReport* report = nullptr, OpenedOutput* opened = nullptr);

// Deletes a run's output as a failed run deletes it: only while path still names the regular
// file the run opened, so that a device, a FIFO, or a file put there since, is never removed.
// Nothing is deleted before the run has opened its output.
OutputFate DeleteOpenedOutput(const char* path, const OpenedOutput& opened);
