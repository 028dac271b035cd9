// The library's drawing primitives: bevels as rings of one-pixel lines, lit from the top left.
// Keeps nothing.
#include "bevel.h"

namespace {

// One ring along the inside of rect: top and left in topLeft, bottom and right in bottomRight.
// The two corners where the colours meet belong to the bottom-right colour, as light falls.
void DrawRing(QPainter& painter, const QRect& rect, const QColor& topLeft,
              const QColor& bottomRight) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter.setPen(Qt::NoPen);
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

}  // namespace

QPalette BevelPalette() {
  QPalette palette;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, BEVEL_FACE);
    palette.setColor(group, QPalette::Button, BEVEL_FACE);
    palette.setColor(group, QPalette::Base, BEVEL_FIELD);
    palette.setColor(group, QPalette::AlternateBase, BEVEL_LIGHT);
    palette.setColor(group, QPalette::Light, BEVEL_HIGHLIGHT);
    palette.setColor(group, QPalette::Midlight, BEVEL_LIGHT);
    palette.setColor(group, QPalette::Mid, BEVEL_SHADOW);
    palette.setColor(group, QPalette::Dark, BEVEL_SHADOW);
    palette.setColor(group, QPalette::Shadow, BEVEL_DARK);
    palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
    bool disabled = group == QPalette::Disabled;
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(group, text, disabled ? BEVEL_SHADOW : Qt::black);
    }
  }
  return palette;
}

void DrawRecessedBox(QPainter& painter, const QRect& rect, const QColor& fill) {
  painter.fillRect(rect.adjusted(2, 2, -2, -2), fill);
  DrawRing(painter, rect, BEVEL_SHADOW, BEVEL_HIGHLIGHT);
  DrawRing(painter, rect.adjusted(1, 1, -1, -1), BEVEL_DARK, BEVEL_LIGHT);
}

void DrawRaisedBox(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect.adjusted(2, 2, -2, -2), BEVEL_FACE);
  DrawRing(painter, rect, BEVEL_LIGHT, BEVEL_DARK);
  DrawRing(painter, rect.adjusted(1, 1, -1, -1), BEVEL_HIGHLIGHT, BEVEL_SHADOW);
}

void DrawButtonFace(QPainter& painter, const QRect& rect, bool pressed, bool isDefault) {
  int outline = isDefault ? 2 : 1;
  // The outline's corner pixels stay unpainted, which rounds the button off.
  painter.fillRect(QRect(rect.left() + 1, rect.top(), rect.width() - 2, outline), Qt::black);
  painter.fillRect(QRect(rect.left() + 1, rect.bottom() - outline + 1, rect.width() - 2, outline),
                   Qt::black);
  painter.fillRect(QRect(rect.left(), rect.top() + 1, outline, rect.height() - 2), Qt::black);
  painter.fillRect(QRect(rect.right() - outline + 1, rect.top() + 1, outline, rect.height() - 2),
                   Qt::black);
  QRect face = rect.adjusted(outline, outline, -outline, -outline);
  painter.fillRect(face, BEVEL_FACE);
  if (pressed) {
    painter.fillRect(QRect(face.left(), face.top(), face.width(), 1), BEVEL_SHADOW);
    painter.fillRect(QRect(face.left(), face.top(), 1, face.height()), BEVEL_SHADOW);
    return;
  }
  DrawRing(painter, face, BEVEL_HIGHLIGHT, BEVEL_SHADOW);
  DrawRing(painter, face.adjusted(1, 1, -1, -1), BEVEL_LIGHT, BEVEL_SHADOW);
}

void DrawDialogFace(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, BEVEL_FACE);
  // A groove: a shadow line with a highlight line just below and right of it.
  QRect groove = rect.adjusted(3, 3, -3, -3);
  DrawRing(painter, groove, BEVEL_SHADOW, BEVEL_HIGHLIGHT);
  DrawRing(painter, groove.adjusted(1, 1, -1, -1), BEVEL_HIGHLIGHT, BEVEL_SHADOW);
}
