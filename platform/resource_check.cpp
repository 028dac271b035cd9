// The build's check of a resource set: parses each script as the program will, its included
// headers found among the set's files by name, and names the file and line of a fault.
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "dialog_template.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

bool IsScript(const std::string& path) {
  return path.size() > 3 && path.compare(path.size() - 3, 3, ".rc") == 0;
}

}  // namespace

// Usage: blokka_resource_check FILE...
// The files are a resource set as the build embeds it: the scripts end in ".rc". Exits with 1
// after the first fault of each script, with 2 when given no files.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: blokka_resource_check FILE...\n");
    return 2;
  }
  std::map<std::string, std::string, std::less<>> paths;  // by file name, as scripts name them
  for (int i = 1; i < argc; ++i) paths[FileName(argv[i])] = argv[i];
  IncludeReader readListed = [&paths](std::string_view name) -> std::optional<std::string> {
    auto found = paths.find(name);
    if (found == paths.end()) return std::nullopt;
    return ReadFile(found->second);
  };
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (!IsScript(argv[i])) continue;
    std::optional<std::string> text = ReadFile(argv[i]);
    if (!text) {
      std::fprintf(stderr, "%s: error: cannot read the file\n", argv[i]);
      status = 1;
      continue;
    }
    ScriptParse parse = ParseResourceScript(*text, readListed);
    if (parse.Error) {
      const ScriptError& error = *parse.Error;
      const std::string& path = error.File.empty() ? argv[i] : paths[error.File];
      std::fprintf(stderr, "%s:%d: error: %s\n", path.c_str(), error.Line, error.Message.c_str());
      status = 1;
    }
  }
  return status;
}
