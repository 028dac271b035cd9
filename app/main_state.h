// The main window's state, alive for the whole run and outside any window object: the two
// paths, held whole whatever their length, and the flag that lets the output name follow.
#pragma once

#include <cstdint>
#include <string>

extern std::string InputPath;
extern std::string OutputPath;
// While non-zero, UpdateOutputPath derives OutputPath from InputPath.
extern std::int16_t AutoOutputName;
