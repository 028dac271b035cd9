// The Windows KERNEL calls that the program makes: string copies. The module instance, of
// which there is one (the program), is one of the layer's own calls (own_calls.h).
#pragma once

#include "win_types.h"

LPSTR lstrcpy(LPSTR destination, LPCSTR source);  // no length limit, as on Windows
