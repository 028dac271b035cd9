// The main window's state: defined once here, written first by the program entry.
// Keeps the two paths and the output-name flag.
#include "main_state.h"

std::string InputPath;
std::string OutputPath;
std::int16_t AutoOutputName = 1;
