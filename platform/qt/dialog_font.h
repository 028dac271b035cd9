// The Qt font that stands in for a template's font, and the base units it gives.
// "system" was a bitmap font of a fixed cell; a sans-serif face of a matching size takes its place.
#pragma once

#include <QFont>

#include "dialog_template.h"
#include "dialog_units.h"

// The desktop's general font over the one Qt picks with no desktop settings: 1 at the default,
// 2 for a font of twice its line height. Template fonts are sized by it, and with them the
// dialog units, so that a larger desktop font gives proportionally larger dialogs.
double DesktopFontScale();

// The template's font, sized by DesktopFontScale, or the desktop's general font when it names
// none.
QFont MakeDialogFont(const DialogTemplate& dialog);

// Average width of the 52 ASCII letters, rounded, and the line height of font.
DialogBaseUnits MeasureBaseUnits(const QFont& font);
