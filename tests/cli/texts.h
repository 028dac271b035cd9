// Inputs shared by the command's tests, with the exact bytes the engine makes of them.
#pragma once

#include <string>

// Two short lines: copied as they are, each LF written as CR LF.
inline const std::string SHORT_TEXT = "one two\nthree four\n";
inline const std::string SHORT_BLOCK = "one two\r\nthree four\r\n";

// A paragraph of three long lines (56, 56 and 53 characters) and an empty line: one output
// line of their words.
inline const std::string PARAGRAPH_LINES[] = {
    "Block paragraphs suit a word processor far better than a",
    "text wrapped by hand, since the word processor will then",
    "wrap all the lines again when a page or font changes.",
};
inline const std::string PARAGRAPH_TEXT =
    PARAGRAPH_LINES[0] + "\n" + PARAGRAPH_LINES[1] + "\n" + PARAGRAPH_LINES[2] + "\n\n";
inline const std::string PARAGRAPH_BLOCK =
    PARAGRAPH_LINES[0] + " " + PARAGRAPH_LINES[1] + " " + PARAGRAPH_LINES[2] + "\r\n\r\n";
