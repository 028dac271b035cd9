// The built-in control classes, one file each, which add themselves to the class registry
// through the calls that a control library uses, and reach their windows only through public
// calls, as libbwcc does. Keeps nothing; the registry keeps the classes.
#pragma once

#include <QString>

#include "win_types.h"

// Registers "Edit", "Button", "Static", "ScrollBar" and "ListBox"; the class registry calls it
// once, on its first use.
void RegisterBuiltinControls();

BOOL RegisterEditClass();
BOOL RegisterButtonClass();
BOOL RegisterStaticClass();
BOOL RegisterScrollBarClass();
BOOL RegisterListBoxClass();

// WM_GETTEXT and WM_GETTEXTLENGTH answered from the text that a control's widget shows.
LRESULT AnswerTextQuery(const QString& text, UINT message, WPARAM wParam, LPARAM lParam);
