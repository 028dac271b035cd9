// Chooses each run's input and output from the command line, so that the checks, the engine
// call and the messages all see the same two ends.
#include "run_ends.h"

#include <unistd.h>

#include <cstring>

#include "output_name.h"

namespace {

constexpr char STANDARD_STREAM_ARG[] = "-";

RunEnd NameStandardEnd(int fd, const char* name) {
  return RunEnd{fd, std::string(), name};
}

RunEnd NameFileEnd(std::string path) {
  return RunEnd{-1, path, path};
}

}  // namespace

RunEnds ChooseEnds(const char* input, const char* output) {
  RunEnds ends;
  ends.input = std::strcmp(input, STANDARD_STREAM_ARG) == 0
                   ? NameStandardEnd(STDIN_FILENO, "standard input")
                   : NameFileEnd(input);
  if (output) {
    ends.output = std::strcmp(output, STANDARD_STREAM_ARG) == 0
                      ? NameStandardEnd(STDOUT_FILENO, "standard output")
                      : NameFileEnd(output);
  } else if (ends.input.IsStandard()) {
    ends.output = NameStandardEnd(STDOUT_FILENO, "standard output");
  } else {
    ends.output = NameFileEnd(DeriveCommandOutputName(input));
  }
  return ends;
}
