// Finds one of the program's embedded files by name.
// Keeps nothing; the generated set owns the bytes.
#include "embedded_file.h"

const EmbeddedFile* FindEmbeddedFile(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    if (file.Name == name) return &file;
  }
  return nullptr;
}
