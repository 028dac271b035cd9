// The command's output-name rule: from an input path, the path its output gets when no -o is
// given.
#pragma once

#include <string>
#include <string_view>

// The input's last path component cut at its first dot after any leading dots, ".blk"
// appended, in the input's directory, case kept: "dir.d/a.b.c" -> "dir.d/a.blk",
// ".profile" -> ".profile.blk". A name of dots only stays whole: "..." -> "....blk".
//
// It differs from the window's rule (DeriveWindowOutputName), which cuts the whole path at its
// first dot and upper-cases it: a command run over a tree of files must never write outside
// the input's directory because a folder's name holds a dot, and Linux names are
// case-sensitive, so the output keeps the input's case.
std::string DeriveCommandOutputName(std::string_view input);
