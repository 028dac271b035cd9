// The built-in control classes, which add themselves to the class registry through the calls
// that a control library uses. Keeps nothing; the registry keeps the classes.
#pragma once

// Registers "Edit", "Button", "Static", "ScrollBar" and "ListBox", once.
void RegisterBuiltinControls();
