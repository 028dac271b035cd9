// TFileDialog: the file-open dialog on a Linux folder tree, built from template 32512
// (name field 4095, folder 4094, file list 4093, folder list 4092).
#pragma once

#include <span>
#include <string>

#include "dialog.h"

constexpr int ID_FNAME = 4095;
constexpr int ID_FPATH = 4094;
constexpr int ID_FLIST = 4093;
constexpr int ID_DLIST = 4092;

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
  std::string SelectedText(int listId) const;

  static const TResponseEntry Responses[];

  LPSTR FilePath;
  std::string Folder;           // absolute, without a trailing "/" except for the root
  std::string Pattern = "*.*";  // matched without regard to ASCII case
};

// A DOS-style wildcard match without regard to ASCII case: "*" and "?"; a pattern ending in
// ".*" also matches a name without a dot.
bool MatchesFilePattern(const std::string& name, const std::string& pattern);
