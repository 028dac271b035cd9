// TFileDialog: the file-open dialog on a Linux folder tree, built from the caller's template
// with the controls of file_dialog_ids.h (name field, folder, file list, folder list).
#pragma once

#include <span>
#include <string>

#include "dialog.h"
#include "file_dialog_ids.h"

// The caller's path buffer holds at least this many bytes.
constexpr int FILE_PATH_SIZE = 256;

class TFileDialog : public TDialog {
 public:
  // filePath holds the text to start from (a pattern such as "*.*", a file name, a
  // folder, a path ending in a pattern) and receives the full path of the accepted file.
  TFileDialog(TWindowsObject* parent, int templateNumber, LPSTR filePath,
              TModule* module = nullptr);

  void SetupWindow() override;
  // Accepts the file named in the name field, or moves to the folder or pattern named there.
  void Ok(RTMessage message) override;
  std::span<const TResponseEntry> ResponseTable() const override;

 private:
  void HandleFileList(RTMessage message);
  void HandleFolderList(RTMessage message);
  // Acts on a name: a pattern, a folder or a file. accept: a file ends the dialog.
  void ApplyName(const std::string& name, bool accept);
  void ShowFolder();
  // Moves to a folder of the Directories list ("..": the parent).
  void OpenFolder(const std::string& folder);
  // Shows file in the name field, and selects it in the Files list if the list holds it.
  void SelectFile(const std::string& file);
  std::string NameFieldText() const;
  std::string SelectedText(int listId) const;
  std::string ItemText(int listId, LRESULT index) const;

  static const TResponseEntry Responses[];

  LPSTR FilePath;
  std::string Folder;           // absolute, without a trailing "/" except for the root
  std::string Pattern = "*.*";  // matched without regard to ASCII case
};

// A DOS-style wildcard match without regard to ASCII case: "*" and "?"; a pattern ending in
// ".*" also matches a name without a dot.
bool MatchesFilePattern(const std::string& name, const std::string& pattern);
