// The checks before a run that decide whether its output may be written: never the input
// itself, and an existing file only when the user agrees.
#pragma once

#include <string>
#include <vector>

#include "run_ends.h"

// True when the run may go ahead. Refuses the input's own file under any name (inputFd is the
// input, open), and an existing regular output file unless force is set or the user at the
// terminal answers yes. Prints the refusal itself; a "no" answer is printed as nothing more.
bool ClearOutput(const RunEnds& ends, int inputFd, bool force);

// True the first time a command names this output file, under whatever name; records it in
// claimed. Standard output is never claimed.
bool ClaimOutput(const RunEnd& output, std::vector<std::string>& claimed);
