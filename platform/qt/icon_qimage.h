// The Qt image of a palette-letter icon, for windows and for the build's PNG file.
// Transparent pixels become fully transparent; the rest take their palette colour.
#pragma once

#include <QImage>

#include "icon_image.h"

QImage ToQImage(const IconImage& image);
