// Build tool: writes the PNG form of a palette-letter icon, for the desktop entry.
// Usage: blokka_icon_png ICON-TEXT OUTPUT.png [SCALE]
#include <QImage>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../icon_image.h"
#include "icon_qimage.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: blokka_icon_png ICON-TEXT OUTPUT.png [SCALE]\n";
    return 64;
  }
  std::ifstream input(argv[1], std::ios::binary);
  std::stringstream text;
  text << input.rdbuf();
  if (!input) {
    std::cerr << "blokka_icon_png: " << argv[1] << ": cannot read\n";
    return 1;
  }
  IconParse parse = ParseIconImage(text.str());
  if (!parse.Image) {
    std::cerr << "blokka_icon_png: " << argv[1] << ": " << parse.Error << "\n";
    return 1;
  }
  int scale = argc == 4 ? std::stoi(argv[3]) : 1;
  QImage image = ToQImage(*parse.Image);
  if (scale > 1) image = image.scaled(ICON_SIZE * scale, ICON_SIZE * scale);
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::cerr << "blokka_icon_png: " << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
