// Joins the arguments after the program's name into the command line.
// Keeps nothing.
#include "command_line.h"

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}
