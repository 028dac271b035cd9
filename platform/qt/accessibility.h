// What screen readers learn of dialogs, their controls and message boxes, beyond what Qt's own
// accessibility tells: roles of the windows, names of controls that show no text of their own.
#pragma once

#include "window.h"

// The property, true, that marks the top-level widget of a template dialog.
constexpr const char* TEMPLATE_DIALOG_PROPERTY = "templateDialog";

// Makes template dialogs known as dialogs and message boxes as alerts; once per process.
void InstallAccessibleRoles();

// Names each control that shows no text of its own after the static text that precedes it in
// the template, "&" removed, and makes that text its label where Qt can tell the relation.
void NameControlsByTheirLabels(HWND dialog);
