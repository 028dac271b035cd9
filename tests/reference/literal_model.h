// A slow, literal model of the reformatting rules, which reads the text as characters and words
// with the C library's formatted scan, against which the engine's fast paths are compared on
// many inputs.
#pragma once

#include <string>

struct LiteralResult {
  int code;            // the engine's result code
  std::string output;  // the bytes of the output file, CR LF line ends; empty after a failure
};

LiteralResult LiteralReformat(const std::string& input);
