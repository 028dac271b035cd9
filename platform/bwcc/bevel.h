// The library's drawing primitives: its colours, the 3-D bevels of frames and buttons, the
// dotted focus and the dialog face. Keeps nothing; every function paints with the painter it is
// given.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>

// The five greys of the 3-D look, lightest first, and the colour of edit fields.
inline const QColor BEVEL_HIGHLIGHT{0xFF, 0xFF, 0xFF};
inline const QColor BEVEL_LIGHT{0xE3, 0xE3, 0xE3};
inline const QColor BEVEL_FACE{0xC0, 0xC0, 0xC0};
inline const QColor BEVEL_SHADOW{0x80, 0x80, 0x80};
inline const QColor BEVEL_DARK{0x40, 0x40, 0x40};
inline const QColor BEVEL_FIELD{0xFF, 0xFF, 0xFF};

// The palette of the library's dialogs: grey face, white fields, navy selection.
QPalette BevelPalette();

// A recessed box two pixels deep around rect, its inside filled with fill.
void DrawRecessedBox(QPainter& painter, const QRect& rect, const QColor& fill);
// A raised box two pixels high around rect, its inside filled with the face.
void DrawRaisedBox(QPainter& painter, const QRect& rect);
// A push button's face: black outline (doubled for the default button) and a raised bevel,
// or, pressed, a flat face with a shadow along its top and left.
void DrawButtonFace(QPainter& painter, const QRect& rect, bool pressed, bool isDefault);
// The face of a dialog: grey with a chiselled groove along its edge.
void DrawDialogFace(QPainter& painter, const QRect& rect);
// A dotted focus rectangle along the inside of rect: black dots of one device pixel with one
// between, at any device pixel ratio.
void DrawFocusDots(QPainter& painter, const QRect& rect);
