// What a cursor handle holds: the Qt cursor shape it shows.
// Cursor handles are static; LoadCursor hands out the same one per name.
#pragma once

#include <Qt>

#include "win_types.h"

struct HCURSOR__ {
  Qt::CursorShape Shape;
};

Qt::CursorShape CursorShape(HCURSOR cursor);
