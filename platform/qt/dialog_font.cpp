// Chooses dialog fonts and measures their base units.
// Keeps nothing.
#include "dialog_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <cmath>

namespace {

bool IsSystemFace(const std::string& face) {
  if (face.size() != 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if ((face[i] | 0x20) != "system"[i]) return false;
  }
  return true;
}

// The line height of the general font that Qt chooses when no desktop setting names one: 9 points
// at 96 dots per inch. The template sizes were drawn for it, so it maps them to themselves.
constexpr double DEFAULT_DESKTOP_FONT_PIXELS = 12.0;

}  // namespace

double DesktopFontScale() {
  QFont desktop = QApplication::font();
  double pixels = desktop.pixelSize();
  if (desktop.pointSizeF() > 0) {
    // Points become pixels at the logical resolution, which a device pixel ratio leaves alone:
    // scaling by that ratio happens after the dialog is laid out, for every window alike.
    QScreen* screen = QGuiApplication::primaryScreen();
    double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    pixels = desktop.pointSizeF() * dpi / 72.0;
  }
  if (pixels <= 0) return 1.0;
  return pixels / DEFAULT_DESKTOP_FONT_PIXELS;
}

QFont MakeDialogFont(const DialogTemplate& dialog) {
  if (dialog.FontPointSize <= 0) return QApplication::font();
  double scale = DesktopFontScale();
  if (IsSystemFace(dialog.FontFace)) {
    // The size of "system" named the cell height of the bitmap font in pixels, not points: a
    // 16-point "system" dialog had 16-pixel lines. Three quarters of it as the pixel size of
    // the sans face gives lines of about that height, grown or shrunk as the desktop's font is.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(dialog.FontPointSize * 0.75 * scale)));
    return font;
  }
  QFont font(QString::fromLatin1(dialog.FontFace.c_str()));
  font.setPointSizeF(dialog.FontPointSize * scale);
  return font;
}

DialogBaseUnits MeasureBaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogBaseUnits{(width + 26) / 52, metrics.height()};
}
