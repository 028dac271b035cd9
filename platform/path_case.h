// Paths that the program has upper-cased, found again on a case-sensitive file system.
// A path that exists as written is used as written; nothing is cached.
#pragma once

#include <string>

// Resolves each component that does not exist as written to an entry of its folder that
// matches it without regard to the case AnsiUpper changes (ASCII and Latin-1 letters): the
// exact name first, then the first match in byte order. From the first component that matches
// nothing, the rest stays as written, so a new file is created under the name as written.
// "." and ".." stay as they are.
std::string ResolvePathCase(const std::string& path);

// access(path, mode) on the resolved path: 0 when it may be accessed, -1 otherwise.
int AccessPath(const char* path, int mode);
