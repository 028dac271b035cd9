// The command's output-name rule. Only the last component counts, so that a dot in a
// directory's name never cuts the path, and leading dots are part of the name.
#include "output_name.h"

std::string DeriveCommandOutputName(std::string_view input) {
  size_t slash = input.rfind('/');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  size_t stemStart = input.find_first_not_of('.', nameStart);
  size_t lastDot = input.rfind('.');
  bool hasExtension = stemStart != std::string_view::npos && lastDot != std::string_view::npos &&
                      lastDot > stemStart;
  std::string output(hasExtension ? input.substr(0, lastDot) : input);
  output += ".blk";
  return output;
}
