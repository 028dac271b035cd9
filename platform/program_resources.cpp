// Parses the program's embedded resource script on first use.
// Keeps the parsed script for the program's lifetime.
#include "program_resources.h"

#include <cstdint>

#include "embedded_file.h"

const ResourceScript& ProgramResources() {
  static const ResourceScript script = [] {
    const EmbeddedFile* file = FindEmbeddedFile("blokka.rc");
    if (!file) return ResourceScript{};
    IncludeReader readEmbedded = [](std::string_view name) -> std::optional<std::string> {
      const EmbeddedFile* header = FindEmbeddedFile(name);
      if (!header) return std::nullopt;
      return std::string(header->Data);
    };
    return ParseResourceScript(file->Data, readEmbedded).Script;
  }();
  return script;
}

ResourceName ToResourceName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    return ResourceName{{}, static_cast<int>(reinterpret_cast<std::uintptr_t>(name))};
  }
  return ResourceName{name, -1};
}
