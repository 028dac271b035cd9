// Dialog units to pixels: a quarter of the dialog font's average character width across,
// an eighth of its character height down. The one conversion every dialog position uses.
#pragma once

struct DialogBaseUnits {
  int CharWidth = 0;   // average width of the 52 ASCII letters, in pixels
  int CharHeight = 0;  // height of a line of the font, in pixels
};

struct PixelRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// Each value is rounded to the nearest pixel, halves away from zero.
PixelRect MapDialogUnits(int x, int y, int cx, int cy, DialogBaseUnits units);
