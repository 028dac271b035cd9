// LoadIcon over the program's resources, and the conversion of icons to Qt images.
// Keeps each loaded icon by its upper-cased name.
#include "icon.h"

#include <map>
#include <memory>
#include <string>

#include "embedded_file.h"
#include "program_resources.h"
#include "win_user.h"

QPixmap IconPixmap(HICON icon) {
  return icon ? icon->Pixmap : QPixmap();
}

QIcon ToQIcon(HICON icon) {
  return icon ? QIcon(icon->Pixmap) : QIcon();
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
  // Each resource is loaded once and owned here for the rest of the run, so every call for the
  // same icon returns the same handle and no caller frees it.
  static std::map<std::string, std::unique_ptr<HICON__>> loaded;
  if (!name) return nullptr;
  const IconReference* reference = ProgramResources().FindIcon(ToResourceName(name));
  if (!reference) return nullptr;
  // A numbered resource is keyed by its number in decimal, so number 101 is kept as "101"; a named
  // one is keyed by its name text.
  std::string key =
      reference->Name.Number >= 0 ? std::to_string(reference->Name.Number) : reference->Name.Text;
  auto found = loaded.find(key);
  if (found != loaded.end()) return found->second.get();
  const EmbeddedFile* file = FindEmbeddedFile(reference->FileName);
  // A missing file or an image that fails to parse returns null and caches nothing, so a later
  // call tries the load again.
  if (!file) return nullptr;
  IconParse parse = ParseIconImage(file->Data);
  if (!parse.Image) return nullptr;
  auto icon = std::make_unique<HICON__>();
  icon->Pixmap = QPixmap::fromImage(ToQImage(*parse.Image));
  return loaded.emplace(key, std::move(icon)).first->second.get();
}
