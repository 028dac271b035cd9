// The library's drawing primitives: bevels as rings of lines one pixel wide, lit from the top
// left. Keeps nothing.
#include "bevel.h"

#include <algorithm>

namespace {

// Paints a box's lines in whole device pixels. At a fractional device pixel ratio a line one
// logical pixel wide would cover one device pixel or two by where it falls; here every line is
// as wide as the ratio's whole part, and a box's rings are stacked inwards from its outer edge,
// which lies where the logical edge rounds to. At a whole ratio this is the logical drawing.
class DeviceBox {
 public:
  DeviceBox(QPainter& painter, const QRect& logical)
      : Painter(painter),
        // The device's own ratio, also when the painting is redirected into an image.
        Ratio(painter.deviceTransform().m11()),
        Line(std::max(1, static_cast<int>(Ratio + 0.001))) {
    Painter.save();
    Painter.scale(1 / Ratio, 1 / Ratio);
    Outer = QRect(QPoint(qRound(logical.left() * Ratio), qRound(logical.top() * Ratio)),
                  QPoint(qRound((logical.right() + 1) * Ratio) - 1,
                         qRound((logical.bottom() + 1) * Ratio) - 1));
  }
  ~DeviceBox() { Painter.restore(); }
  DeviceBox(const DeviceBox&) = delete;
  DeviceBox& operator=(const DeviceBox&) = delete;

  // The outer edge moved inwards by the given number of lines on every side.
  QRect Inset(int lines) const {
    return Outer.adjusted(lines * Line, lines * Line, -lines * Line, -lines * Line);
  }

  void Fill(const QRect& rect, const QColor& colour) { Painter.fillRect(rect, colour); }

  // One ring of lines along the inside of rect: top and left in topLeft, bottom and right in
  // bottomRight. The two corners where the colours meet belong to the bottom-right colour, as
  // light falls.
  void Ring(const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    Fill(QRect(rect.left(), rect.top(), rect.width() - Line, Line), topLeft);
    Fill(QRect(rect.left(), rect.top(), Line, rect.height() - Line), topLeft);
    Fill(QRect(rect.left(), rect.bottom() - Line + 1, rect.width(), Line), bottomRight);
    Fill(QRect(rect.right() - Line + 1, rect.top(), Line, rect.height()), bottomRight);
  }

  int LineWidth() const { return Line; }

 private:
  QPainter& Painter;
  qreal Ratio;
  int Line;  // device pixels
  QRect Outer;
};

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
  DeviceBox box(painter, rect);
  box.Fill(box.Inset(2), fill);
  box.Ring(box.Inset(0), BEVEL_SHADOW, BEVEL_HIGHLIGHT);
  box.Ring(box.Inset(1), BEVEL_DARK, BEVEL_LIGHT);
}

void DrawRaisedBox(QPainter& painter, const QRect& rect) {
  DeviceBox box(painter, rect);
  box.Fill(box.Inset(2), BEVEL_FACE);
  box.Ring(box.Inset(0), BEVEL_LIGHT, BEVEL_DARK);
  box.Ring(box.Inset(1), BEVEL_HIGHLIGHT, BEVEL_SHADOW);
}

void DrawButtonFace(QPainter& painter, const QRect& rect, bool pressed, bool isDefault) {
  DeviceBox box(painter, rect);
  int line = box.LineWidth();
  int outlineLines = isDefault ? 2 : 1;
  int outline = outlineLines * line;
  QRect outer = box.Inset(0);
  // The outline's corner pixels stay unpainted, which rounds the button off.
  box.Fill(QRect(outer.left() + line, outer.top(), outer.width() - 2 * line, outline), Qt::black);
  box.Fill(
      QRect(outer.left() + line, outer.bottom() - outline + 1, outer.width() - 2 * line, outline),
      Qt::black);
  box.Fill(QRect(outer.left(), outer.top() + line, outline, outer.height() - 2 * line), Qt::black);
  box.Fill(
      QRect(outer.right() - outline + 1, outer.top() + line, outline, outer.height() - 2 * line),
      Qt::black);
  QRect face = box.Inset(outlineLines);
  box.Fill(face, BEVEL_FACE);
  if (pressed) {
    box.Fill(QRect(face.left(), face.top(), face.width(), line), BEVEL_SHADOW);
    box.Fill(QRect(face.left(), face.top(), line, face.height()), BEVEL_SHADOW);
    return;
  }
  box.Ring(face, BEVEL_HIGHLIGHT, BEVEL_SHADOW);
  box.Ring(box.Inset(outlineLines + 1), BEVEL_LIGHT, BEVEL_SHADOW);
}

void DrawDialogFace(QPainter& painter, const QRect& rect) {
  DeviceBox box(painter, rect);
  box.Fill(box.Inset(0), BEVEL_FACE);
  // A groove: a shadow line with a highlight line just below and right of it.
  box.Ring(box.Inset(3), BEVEL_SHADOW, BEVEL_HIGHLIGHT);
  box.Ring(box.Inset(4), BEVEL_HIGHLIGHT, BEVEL_SHADOW);
}

void DrawFocusDots(QPainter& painter, const QRect& rect) {
  DeviceBox box(painter, rect);
  QRect dots = box.Inset(0);
  for (int x = dots.left(); x <= dots.right(); x += 2) {
    box.Fill(QRect(x, dots.top(), 1, 1), Qt::black);
    box.Fill(QRect(x, dots.bottom(), 1, 1), Qt::black);
  }
  for (int y = dots.top(); y <= dots.bottom(); y += 2) {
    box.Fill(QRect(dots.left(), y, 1, 1), Qt::black);
    box.Fill(QRect(dots.right(), y, 1, 1), Qt::black);
  }
}
