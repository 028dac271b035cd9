// The window's output-name rule over a whole path of any length.
// Keeps nothing.
#include "output_name.h"

#include "win_user.h"

std::string DeriveWindowOutputName(const std::string& inputPath) {
  std::string name = inputPath;
  std::size_t start = name.find_first_not_of(OUTPUT_NAME_CUT);
  if (start != std::string::npos) {
    std::size_t cut = name.find(OUTPUT_NAME_CUT, start);
    if (cut != std::string::npos) name.resize(cut);
  }
  name += OUTPUT_EXTENSION;
  AnsiUpper(name.data());
  return name;
}
