// Converts palette indices to a 32-bit Qt image.
// Keeps nothing.
#include "icon_qimage.h"

QImage ToQImage(const IconImage& image) {
  QImage result(ICON_SIZE, ICON_SIZE, QImage::Format_ARGB32);
  for (int y = 0; y < ICON_SIZE; ++y) {
    for (int x = 0; x < ICON_SIZE; ++x) {
      std::uint8_t index = image.At(x, y);
      QRgb colour =
          index == ICON_TRANSPARENT ? qRgba(0, 0, 0, 0) : (0xFF000000u | STANDARD_PALETTE[index]);
      result.setPixel(x, y, colour);
    }
  }
  return result;
}
