// The main window's state: defined once here, written first by the program entry.
// Keeps the two paths, the output-name flag and the spellings.
#include "main_state.h"

std::string InputPath;
std::string OutputPath;
std::int16_t AutoOutputName = 1;
PathSpellings Spellings;
