// The program's entry as the application writes it; the layer's main() calls it.
// The command line is the arguments after the program's name, joined by single blanks.
#pragma once

#include "win_types.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
