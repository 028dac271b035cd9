// The command line of blokka: its options and inputs, read with getopt_long, and the texts of
// --help, --version and the usage errors.
#pragma once

#include <vector>

#include "reformat.h"

struct CommandOptions {
  bool force = false;            // -f: overwrite an existing output without asking
  bool quiet = false;            // -q: no progress bar
  bool verbose = false;          // -v: name each file as it is done
  int jobs = 1;                  // -j N: inputs reformatted at once, at least 1
  ReformatOptions reformat;      // -u, --short, --keep-long, --join-hyphens
  const char* output = nullptr;  // -o OUTPUT, "-" meaning standard output
  std::vector<const char*>
      inputs;  // "-" for standard input, which is also the one when none is given
};

// Reads argv into options. Returns true when there are inputs to reformat. Otherwise the
// command line was the whole job (--help, --version or a usage error, its text already
// printed) and status holds the exit status.
bool ParseCommandLine(int argc, char* argv[], CommandOptions& options, int& status);
