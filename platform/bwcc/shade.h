// The frame control "BorShade": one file for the whole class, which reaches the window system
// only through the platform's public calls. Keeps nothing; a frame's kind comes from its style.
#pragma once

#include "win_types.h"

inline constexpr const char* SHADE_CLASS = "BorShade";

// Registers "BorShade" unless a class of that name exists; TRUE when it exists afterwards.
// A frame keeps its window text without showing it: its procedure is DefWindowProc.
BOOL RegisterShadeClass();
