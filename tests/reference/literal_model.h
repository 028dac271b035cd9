// A slow, literal model of the reformatting rules, built on the C library's own line read and
// formatted scan, against which the engine's fast paths are compared on many inputs.
#pragma once

#include <string>

struct LiteralResult {
  int code;            // the engine's result code
  std::string output;  // the bytes of the output file, CR LF line ends; empty after a failure
};

LiteralResult LiteralReformat(const std::string& input);
