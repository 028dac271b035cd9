// Build tool: writes the PNG form of a palette-letter icon at one size, for the desktop's icon
// theme. Usage: blokka_icon_png ICON-TEXT OUTPUT.png [SIZE]
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "icon_image.h"
#include "icon_qimage.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: blokka_icon_png ICON-TEXT OUTPUT.png [SIZE]\n";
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
  int size = argc == 4 ? std::atoi(argv[3]) : ICON_SIZE;
  if (size < 1) {
    std::cerr << "blokka_icon_png: " << argv[3] << ": not a size in pixels\n";
    return 64;
  }
  // Enlarged, each design pixel becomes a sharp block of its one colour, never a blur; reduced,
  // the pixels are averaged, since dropping rows would cut the thin lines out of the design.
  QImage image = ToQImage(*parse.Image);
  if (size != ICON_SIZE) {
    image = image.scaled(size, size, Qt::IgnoreAspectRatio,
                         size > ICON_SIZE ? Qt::FastTransformation : Qt::SmoothTransformation);
  }
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::cerr << "blokka_icon_png: " << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
