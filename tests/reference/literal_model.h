// A slow, literal model of the reformatting rules, which reads the text as characters and words
// with the C library's formatted scan, against which the engine's fast paths are compared on
// many inputs.
#pragma once

#include <string>

#include "reformat.h"

struct LiteralResult {
  int code;            // the engine's result code
  std::string output;  // the bytes of the output file, CR LF line ends; empty after a failure
};

// options.unixLineEnds is not the model's: its output always has CR LF line ends.
LiteralResult LiteralReformat(const std::string& input, const ReformatOptions& options = {});
