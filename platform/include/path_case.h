// Paths that the program has upper-cased, found again on a case-sensitive file system.
// A path that exists as written is used as written; nothing is cached.
#pragma once

#include <string>

// What the resolution of a path found.
enum PathCase {
  PC_FOUND,    // each component exists as written or matches one name; from the first that
               // matches nothing, the rest is as written (a new file takes the name as written)
  PC_SEVERAL,  // a component that does not exist as written matches several names: no guess
};

struct ResolvedPath {
  PathCase Case;
  std::string Path;  // the path to open; with PC_SEVERAL, the path as written
};

// Resolves each component that does not exist as written to the one entry of its folder whose
// upper-cased form (UpperCased, text_case.h) is the component's. "." and ".." stay as they are.
ResolvedPath ResolvePathCase(const std::string& path);

// access(path, mode) on the path as written, for a path that ResolvePathCase has found:
// 0 when it may be accessed, -1 otherwise.
int AccessPath(const char* path, int mode);
