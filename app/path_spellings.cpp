// The window's remembered spellings of the paths it has upper-cased.
// Keeps every spelling for the whole run: one per path named or picked.
#include "path_spellings.h"

#include "win_user.h"

void PathSpellings::UpperCase(std::string& path) {
  std::string spelling = path;
  AnsiUpper(path.data());
  Spellings[path] = std::move(spelling);
}

void PathSpellings::RememberOutput(const std::string& inputShown, const std::string& outputShown) {
  // The output name is the input's cut short and upper-cased, so its folder part is the input's,
  // byte for byte in place.
  std::size_t slash = outputShown.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  Spellings[outputShown] =
      SpellingOf(inputShown).substr(0, nameStart) + outputShown.substr(nameStart);
}

const std::string& PathSpellings::SpellingOf(const std::string& shown) const {
  auto found = Spellings.find(shown);
  return found == Spellings.end() ? shown : found->second;
}

ResolvedPath PathSpellings::Find(const std::string& shown) const {
  return ResolvePathCase(SpellingOf(shown));
}
