// The main window's state, alive for the whole run and outside any window object: the two
// paths, held whole whatever their length, the flag that lets the output name follow, and how
// the paths the window upper-cased were written.
#pragma once

#include <cstdint>
#include <string>

#include "path_spellings.h"

extern std::string InputPath;
extern std::string OutputPath;
// While non-zero, UpdateOutputPath derives OutputPath from InputPath.
extern std::int16_t AutoOutputName;
// How each path that the window has upper-cased was written.
extern PathSpellings Spellings;
