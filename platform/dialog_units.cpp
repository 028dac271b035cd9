// Converts dialog-unit rectangles to pixels.
// Keeps nothing.
#include "dialog_units.h"

namespace {

// value * numerator / denominator, rounded to nearest with halves away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
  long long product = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}

}  // namespace

PixelRect MapDialogUnits(int x, int y, int cx, int cy, DialogBaseUnits units) {
  return PixelRect{ScaleRounded(x, units.CharWidth, 4), ScaleRounded(y, units.CharHeight, 8),
                   ScaleRounded(cx, units.CharWidth, 4), ScaleRounded(cy, units.CharHeight, 8)};
}
