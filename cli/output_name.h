// The command's output-name rule: from an input path, the path its output gets when no -o is
// given.
#pragma once

#include <string>
#include <string_view>

// The input's last path component with its last extension (after any leading dots) replaced by
// ".blk", in the input's directory, case kept: "dir.d/ch.1.txt" -> "dir.d/ch.1.blk",
// ".profile" -> ".profile.blk", "README" -> "README.blk", "..." -> "....blk".
//
// It differs from the window's rule (DeriveWindowOutputName), which cuts the whole path at its
// first dot and upper-cases it: a command run over a tree of files must never write outside
// the input's directory because a folder's name holds a dot, names such as ch.1.txt and
// ch.2.txt must not share an output, and Linux names are case-sensitive, so the output keeps
// the input's case.
std::string DeriveCommandOutputName(std::string_view input);
