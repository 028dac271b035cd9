// The command's output-name rule. Only the last component counts, so that a dot in a
// directory's name never cuts the path, and leading dots are part of the name.
#include "output_name.h"

std::string DeriveCommandOutputName(std::string_view input) {
  size_t slash = input.rfind('/');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  size_t stemStart = input.find_first_not_of('.', nameStart);
  size_t cut =
      stemStart == std::string_view::npos ? std::string_view::npos : input.find('.', stemStart);
  std::string output(input.substr(0, cut));
  output += ".blk";
  return output;
}
