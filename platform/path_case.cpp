// Resolves path components without regard to the case that AnsiUpper changes, one folder
// listing per component. Keeps nothing between calls.
#include "path_case.h"

#include "latin1_case.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <vector>

namespace {

// Folds as AnsiUpper does, not ASCII alone: a UTF-8 name such as "\xE2\x82\xACuro" (the euro
// sign) comes back from AnsiUpper with its lead byte changed, and must still be found.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperLatin1(static_cast<unsigned char>(a[i])) !=
        UpperLatin1(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of folder that matches name without regard to case, first in byte order.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (EqualIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(dir);
  return best;
}

}  // namespace

std::string ResolvePathCase(const std::string& path) {
  if (path.empty() || EntryExists(path)) return path;
  std::string resolved;
  std::size_t pos = 0;
  if (path[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool matching = true;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::size_t end = slash == std::string::npos ? path.size() : slash;
    std::string_view component(path.data() + pos, end - pos);
    std::string folder = resolved;
    std::string name(component);
    if (matching && !component.empty() && component != "." && component != "..") {
      if (!EntryExists(folder + name)) {
        std::optional<std::string> match = FindEntryIgnoringCase(folder, component);
        if (match) {
          name = *match;
        } else {
          matching = false;
        }
      }
    }
    resolved += name;
    if (slash == std::string::npos) break;
    resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

int AccessPath(const char* path, int mode) {
  return access(ResolvePathCase(path).c_str(), mode);
}
