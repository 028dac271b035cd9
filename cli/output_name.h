// The output-name rule of the command: from an input path, the path its output gets when no
// -o is given.
#pragma once

#include <string>
#include <string_view>

// The input's last path component cut at its first dot after any leading dots, ".blk"
// appended, in the input's directory, case kept: "dir.d/a.b.c" -> "dir.d/a.blk",
// ".profile" -> ".profile.blk". A name of dots only stays whole: "..." -> "....blk".
std::string MakeOutputName(std::string_view input);
