// The files that the build embedded into the program: its resource script and icon data.
// Each program links one generated set; names are file names without folders.
#pragma once

#include <span>
#include <string_view>

struct EmbeddedFile {
  std::string_view Name;
  std::string_view Data;
};

// Defined by the source that blokka_embed_files() generates.
std::span<const EmbeddedFile> EmbeddedFiles();

const EmbeddedFile* FindEmbeddedFile(std::string_view name);
