// The frame control "BorShade", whose class shade.cpp holds whole and adds through the
// platform's public calls. Keeps nothing; a frame's kind comes from its template style.
#pragma once

#include "win_types.h"

inline constexpr const char* SHADE_CLASS = "BorShade";

// Registers "BorShade" unless a class of that name exists; TRUE when it exists afterwards.
// A frame keeps its window text without showing it: its procedure is DefWindowProc.
BOOL RegisterShadeClass();
