// The program's command line as the application sees it: one string after the program name.
// Arguments are joined by single blanks; nothing is quoted or trimmed.
#pragma once

#include <string>

std::string JoinCommandLine(int argc, const char* const* argv);
