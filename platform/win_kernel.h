// The Windows KERNEL calls that the program makes: the module instance and string copies.
// There is one module, the program; resources are looked up in its embedded set.
#pragma once

#include "win_types.h"

HINSTANCE GetModuleInstance();
LPSTR lstrcpy(LPSTR destination, LPCSTR source);  // no length limit, as on Windows
