// The window's run between two files named by their paths: opening both, emptying the output
// once it is known not to be the input, and deleting an output that a failed run left incomplete.
#pragma once

#include "reformat.h"

// Reformats the file at inputPath into the file at outputPath, created when missing, with the
// window's options; bar and report may be null. The output is refused (RF_CANT_OPEN_OUTPUT) when
// it is the input file under another name, before either file is changed. After a failure that
// leaves the output incomplete, the output is deleted, and report->fate tells whether it could be.
ResultCode ReformatNamedFiles(ProgressBar* bar, const char* inputPath, const char* outputPath,
                              RunReport* report = nullptr);
