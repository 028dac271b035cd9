// The frame control "BorShade": its window procedure and the factory of its widget.
// Keeps nothing; a frame's kind comes from its template style.
#pragma once

#include "win_types.h"

inline constexpr const char* SHADE_CLASS = "BorShade";

// Answers the window text, which a frame keeps but does not show.
LRESULT ShadeProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// Makes "BorShade" controls with the frame widget; may be called again.
void RegisterShadeFactory();
