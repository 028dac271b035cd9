// Resolves path components without regard to the case that AnsiUpper changes, one folder
// listing per component. Keeps nothing between calls.
#include "path_case.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "text_case.h"

namespace {

bool EntryExists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a link whose target is missing still counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

// The entries of folder whose upper-cased form is name's.
std::vector<std::string> FindEntriesIgnoringCase(const std::string& folder, std::string_view name) {
  std::vector<std::string> matches;
  // An empty folder means the first component of a relative path, looked up in the current folder.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return matches;
  std::string upperName = UpperCased(name);
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    // The length is compared first, because upper-casing byte by byte keeps a name's length.
    if (candidate.size() == name.size() && UpperCased(candidate) == upperName) {
      matches.emplace_back(candidate);
    }
  }
  closedir(dir);
  return matches;
}

}  // namespace

ResolvedPath ResolvePathCase(const std::string& path) {
  // A path that exists as written, or an empty one, is returned unchanged without listing any
  // folder.
  if (path.empty() || EntryExists(path)) return {PC_FOUND, path};
  std::string resolved;
  std::size_t pos = 0;
  if (path[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool matching = true;
  // The <= allows a trailing slash to yield a final empty component, which is kept as it is.
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::size_t end = slash == std::string::npos ? path.size() : slash;
    std::string_view component(path.data() + pos, end - pos);
    std::string name(component);
    // After the first component that matches nothing, the rest is appended as written: with
    // "/home/user" present, "/HOME/USER/NEW.TXT" becomes "/home/user/NEW.TXT".
    if (matching && !component.empty() && component != "." && component != ".." &&
        !EntryExists(resolved + name)) {
      std::vector<std::string> matches = FindEntriesIgnoringCase(resolved, component);
      // When several entries match, the original path is returned whole.
      if (matches.size() > 1) return {PC_SEVERAL, path};
      if (matches.empty()) {
        matching = false;
      } else {
        name = matches.front();
      }
    }
    resolved += name;
    if (slash == std::string::npos) break;
    resolved += '/';
    pos = slash + 1;
  }
  return {PC_FOUND, resolved};
}

int AccessPath(const char* path, int mode) {
  return access(path, mode);
}
