// The spelling of each path the window has upper-cased, by the text it shows, so that the file
// the user named or picked is the one opened while its field shows the upper-cased text.
#pragma once

#include <map>
#include <string>

#include "path_case.h"

class PathSpellings {
 public:
  // Upper-cases path in place, as the window shows it, and remembers how it was written.
  void UpperCase(std::string& path);
  // Remembers for a derived output name the folder as the input's spelling writes it and the
  // name as shown, under which a new output file is created.
  void RememberOutput(const std::string& inputShown, const std::string& outputShown);
  // How the text shown was written, or the text itself when nothing is remembered for it.
  // Both have the same length: upper-casing keeps it.
  const std::string& SpellingOf(const std::string& shown) const;
  // The file the text shown names: its spelling as written, else found without regard to case.
  ResolvedPath Find(const std::string& shown) const;

 private:
  // By the text shown; a later spelling of the same text replaces the earlier one.
  std::map<std::string, std::string> Spellings;
};
