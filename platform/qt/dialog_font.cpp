// Chooses dialog fonts and measures their base units.
// Keeps nothing.
#include "dialog_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <cmath>

namespace {

bool IsSystemFace(const std::string& face) {
  if (face.size() != 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if ((face[i] | 0x20) != "system"[i]) return false;
  }
  return true;
}

}  // namespace

QFont MakeDialogFont(const DialogTemplate& dialog) {
  if (dialog.FontPointSize <= 0) return QApplication::font();
  if (IsSystemFace(dialog.FontFace)) {
    // The size of "system" named the cell height of the bitmap font in pixels, not points: a
    // 16-point "system" dialog had 16-pixel lines. Three quarters of it as the pixel size of
    // the sans face gives lines of about that height.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(dialog.FontPointSize * 0.75)));
    return font;
  }
  QFont font(QString::fromLatin1(dialog.FontFace.c_str()));
  font.setPointSize(dialog.FontPointSize);
  return font;
}

DialogBaseUnits MeasureBaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogBaseUnits{(width + 26) / 52, metrics.height()};
}
