// Build tool: writes a palette-letter icon as a scalable SVG of the same pixels, for the icon
// theme. Keeps nothing; each run of equal pixels in a row becomes one rectangle.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "icon_image.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: blokka_icon_svg ICON-TEXT OUTPUT.svg\n";
    return 64;
  }
  std::ifstream input(argv[1], std::ios::binary);
  std::stringstream text;
  text << input.rdbuf();
  if (!input) {
    std::cerr << "blokka_icon_svg: " << argv[1] << ": cannot read\n";
    return 1;
  }
  IconParse parse = ParseIconImage(text.str());
  if (!parse.Image) {
    std::cerr << "blokka_icon_svg: " << argv[1] << ": " << parse.Error << "\n";
    return 1;
  }
  const IconImage& image = *parse.Image;

  std::ostringstream svg;
  // crispEdges keeps a renderer from smoothing the seams between the pixel rectangles.
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ICON_SIZE << "\" height=\""
      << ICON_SIZE << "\" viewBox=\"0 0 " << ICON_SIZE << ' ' << ICON_SIZE
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < ICON_SIZE; ++y) {
    int x = 0;
    while (x < ICON_SIZE) {
      std::uint8_t index = image.At(x, y);
      int end = x + 1;
      while (end < ICON_SIZE && image.At(end, y) == index) ++end;
      if (index != ICON_TRANSPARENT) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06X",
                      static_cast<unsigned>(STANDARD_PALETTE[index]));
        svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
            << "\" height=\"1\" fill=\"" << colour << "\"/>\n";
      }
      x = end;
    }
  }
  svg << "</svg>\n";

  std::ofstream output(argv[2], std::ios::binary);
  output << svg.str();
  output.close();
  if (!output) {
    std::cerr << "blokka_icon_svg: " << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
