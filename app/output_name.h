// The output-name rule: the input path cut at its first dot after any leading dots, with
// ".BLK" appended, upper-cased. Keeps nothing.
#pragma once

#include <string>

constexpr char OUTPUT_NAME_CUT = '.';
constexpr const char* OUTPUT_EXTENSION = ".BLK";

// Only "." cuts: "/", "\" and blanks are ordinary characters, so a dot in a folder's name
// cuts the path there.
std::string DeriveOutputName(const std::string& inputPath);
