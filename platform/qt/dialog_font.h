// The Qt font that stands in for a template's font, and the base units it gives.
// "system" was a bitmap font of a fixed cell; a sans-serif face of a matching size takes its place.
#pragma once

#include <QFont>

#include "dialog_template.h"
#include "dialog_units.h"

// The template's font, or the default GUI font when it names none.
QFont MakeDialogFont(const DialogTemplate& dialog);

// Average width of the 52 ASCII letters, rounded, and the line height of font.
DialogBaseUnits MeasureBaseUnits(const QFont& font);
