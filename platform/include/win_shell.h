// Files dropped on a window from a file manager: a window that accepts them is sent
// WM_DROPFILES, posted after the drop, with the dropped regular files in the order given.
#pragma once

#include "win_types.h"

// A drop anywhere on the window, its controls included, then reaches the window itself.
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the count of files. Otherwise the length of the index-th path, and, when
// buffer is given, at most size - 1 of its bytes and a NUL copied there. 0 past the last.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
