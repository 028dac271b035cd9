// The window's output-name rule: the input path cut at its first dot after any leading dots,
// with ".BLK" appended, upper-cased. Keeps nothing.
#pragma once

#include <string>

constexpr char OUTPUT_NAME_CUT = '.';
constexpr const char* OUTPUT_EXTENSION = ".BLK";

// The rule the window's users have always seen in its output field, so it stays as it is:
// only "." cuts, and "/", "\" and blanks are ordinary characters, so a dot in a folder's name
// cuts the path there. The command has a rule of its own (DeriveCommandOutputName), made for
// scripts over whole trees, where a dotted folder name is common and the case must be kept.
std::string DeriveWindowOutputName(const std::string& inputPath);
