// Which Qt widget a control class makes: built-in classes and those a library registers.
// A class needs both a registered WNDCLASS (its procedure) and a factory (its widget).
#pragma once

#include <QWidget>

#include "../dialog_template.h"
#include "../win_types.h"

// Makes the widget of one control, a child of dialog, from its template row. The builder
// gives it its geometry, handle, visibility and enabled state afterwards.
using ControlFactory = QWidget* (*)(const ControlTemplate& control, QWidget* dialog);

// Names match without regard to ASCII case; a later registration replaces an earlier one.
void RegisterControlFactory(const char* className, ControlFactory factory);
ControlFactory FindControlFactory(const std::string& className);

// Registers "Edit", "Button", "Static", "ScrollBar" and "ListBox", once.
void RegisterBuiltinControls();
