// The two ends of one input's run as the command line names them: a file, or standard input
// or output, with the name the messages use for each.
#pragma once

#include <string>

struct RunEnd {
  int standardFd = -1;  // STDIN_FILENO or STDOUT_FILENO for a standard stream, else -1
  std::string path;     // the file's path as given or derived; empty for a standard stream
  std::string name;     // the path, or "standard input" / "standard output"

  bool IsStandard() const { return standardFd >= 0; }
};

struct RunEnds {
  RunEnd input;
  RunEnd output;
};

// The ends for input ("-" for standard input) and the -o argument (null when not given,
// "-" for standard output). Without -o a file's output is named by DeriveCommandOutputName and
// standard input's output is standard output.
RunEnds ChooseEnds(const char* input, const char* output);
