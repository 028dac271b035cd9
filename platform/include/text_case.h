// The case of the program's text, UTF-8, shared by AnsiUpper and by the path resolution that
// must find again a file whose name AnsiUpper has changed. Keeps nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Upper-cases ASCII letters and, in well-formed sequences, each letter whose simple upper-case
// form maps back to it and has as many bytes (é to É, ж to Ж; ß, and ɐ, whose capital is longer,
// stay). Bytes outside well-formed sequences stay, so the text keeps its length and stays
// well-formed wherever it was.
void UpperCaseText(char* text, std::size_t size);
std::string UpperCased(std::string_view text);
