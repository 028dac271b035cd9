// Icon handles as Qt sees them: the program's palette-letter icons as pixmaps.
// An HICON holds its pixmap for the program's lifetime; LoadIcon hands out one per name.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "icon_qimage.h"
#include "win_types.h"

struct HICON__ {
  QPixmap Pixmap;
};

QIcon ToQIcon(HICON icon);
