// TFileDialog: lists the current folder's files and subfolders and walks the folder tree.
// Keeps the current folder and pattern while the dialog runs.
#include "owl/file_dialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "../ascii_case.h"
#include "path_case.h"
#include "utf8.h"
#include "win_messages.h"
#include "win_user.h"

namespace fs = std::filesystem;

namespace {

// Recursive match. "*" tries every suffix of name, the empty one included: for "*.TXT" against
// "a.txt", the suffix "a.txt" fails and ".txt" matches letter by letter without regard to ASCII
// case. Bytes outside ASCII must match exactly.
bool MatchWildcards(const char* name, const char* pattern) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    for (const char* rest = name;; ++rest) {
      if (MatchWildcards(rest, pattern + 1)) return true;
      if (*rest == '\0') return false;
    }
  }
  if (*name == '\0') return false;
  if (*pattern == '?') {
    // One character: a well-formed sequence, or else one byte.
    auto* bytes = reinterpret_cast<const unsigned char*>(name);
    // strnlen caps the length at 4, so the sequence check stops at the terminating NUL. A length
    // of 0 (malformed) skips one byte.
    std::size_t length = utf8::SequenceLength(bytes, strnlen(name, 4));
    return MatchWildcards(name + (length ? length : 1), pattern + 1);
  }
  if (UpperAscii(static_cast<unsigned char>(*pattern)) !=
      UpperAscii(static_cast<unsigned char>(*name))) {
    return false;
  }
  return MatchWildcards(name + 1, pattern + 1);
}

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// lexically_normal removes "." and "..", so "/home/a/.." becomes "/home/". The trailing slash is
// then stripped, giving "/home", while "/" alone is kept.
std::string NormalFolder(const fs::path& path) {
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

bool MatchesFilePattern(const std::string& name, const std::string& pattern) {
  if (MatchWildcards(name.c_str(), pattern.c_str())) return true;
  // For "*.*" against "README", the first match fails for want of a dot; the retry uses "*", which
  // matches.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return MatchWildcards(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
  }
  return false;
}

TFileDialog::TFileDialog(TWindowsObject* parent, int templateNumber, LPSTR filePath,
                         TModule* module)
    : TDialog(parent, templateNumber, module), FilePath(filePath) {
  std::error_code error;
  // The dialog starts in the process's current folder, or at the root when that cannot be read.
  Folder = NormalFolder(fs::current_path(error));
  if (error) Folder = "/";
}

const TResponseEntry TFileDialog::Responses[] = {
    BindControl(ID_FLIST, &TFileDialog::HandleFileList),
    BindControl(ID_DLIST, &TFileDialog::HandleFolderList),
};

std::span<const TResponseEntry> TFileDialog::ResponseTable() const {
  return {Responses, std::size(Responses)};
}

void TFileDialog::SetupWindow() {
  TDialog::SetupWindow();
  std::string start = FilePath ? FilePath : "";
  // An empty or null path starts from the current pattern. accept is false, so a file named there
  // is only selected and does not close the dialog.
  if (start.empty()) start = Pattern;
  ApplyName(start, false);
}

void TFileDialog::Ok(RTMessage) {
  // Enter on a highlighted folder opens it, as a double click does: the name field may hold
  // that folder with the pattern, or still the last file chosen.
  if (GetFocus() == GetDlgItem(HWindow, ID_DLIST)) {
    std::string folder = SelectedText(ID_DLIST);
    if (!folder.empty()) {
      OpenFolder(folder);
      return;
    }
  }
  std::string name = NameFieldText();
  // An empty field does nothing.
  if (name.empty()) return;
  ApplyName(name, true);
}

void TFileDialog::ApplyName(const std::string& name, bool accept) {
  fs::path path = name[0] == '/' ? fs::path(name) : fs::path(Folder) / name;
  std::string last = path.filename().string();
  std::error_code error;
  // A name that several entries match only without regard to case resolves to itself, which
  // is not found: the lists show the names to pick from.
  if (HasWildcards(last)) {
    // Only the folder part is resolved for case; the pattern is kept as typed and becomes Pattern.
    fs::path folder = ResolvePathCase(path.parent_path().string()).Path;
    if (fs::is_directory(folder, error)) {
      Folder = NormalFolder(folder);
      Pattern = last;
      ShowFolder();
      return;
    }
  } else {
    fs::path resolved = ResolvePathCase(path.string()).Path;
    // A folder name moves the dialog there and keeps the current pattern.
    if (fs::is_directory(resolved, error)) {
      Folder = NormalFolder(resolved);
      ShowFolder();
      return;
    }
    if (fs::exists(resolved, error)) {
      if (!accept) {
        // A starting file is chosen in its folder, among the files of the pattern kept.
        Folder = NormalFolder(resolved.parent_path());
        ShowFolder();
        SelectFile(resolved.filename().string());
        return;
      }
      std::string full = resolved.lexically_normal().string();
      // The path and its NUL must fit the caller's buffer: a path of 255 bytes fits, one of 256
      // does not.
      if (full.size() >= static_cast<std::size_t>(FILE_PATH_SIZE)) {
        MessageBox(HWindow, "The file's path is too long.", "Input File",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
      }
      std::memcpy(FilePath, full.c_str(), full.size() + 1);
      // This is the last step, because a modeless dialog is deleted inside ShutDownWindow.
      ShutDownWindow(IDOK);
      return;
    }
  }
  // A name that is not found is reported only when accepting; at start-up the current folder is
  // shown instead.
  if (accept) {
    MessageBox(HWindow, "File or folder not found.", "Input File", MB_OK | MB_ICONEXCLAMATION);
  } else {
    ShowFolder();
  }
}

void TFileDialog::ShowFolder() {
  // Both lists are rebuilt from nothing. Names starting with "." are listed as files only when the
  // pattern itself starts with "." (as ".*rc"), and never as folders.
  SendDlgItemMessage(HWindow, ID_FLIST, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(HWindow, ID_DLIST, LB_RESETCONTENT, 0, 0);
  bool showHidden = !Pattern.empty() && Pattern[0] == '.';
  if (Folder != "/") {
    SendDlgItemMessage(HWindow, ID_DLIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
  }
  std::error_code error;
  for (fs::directory_iterator it(Folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::directory_iterator(); it.increment(error)) {
    std::string entry = it->path().filename().string();
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      if (entry[0] == '.') continue;
      SendDlgItemMessage(HWindow, ID_DLIST, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(entry.c_str()));
    } else if ((showHidden || entry[0] != '.') && MatchesFilePattern(entry, Pattern)) {
      SendDlgItemMessage(HWindow, ID_FLIST, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(entry.c_str()));
    }
  }
  SetDlgItemText(HWindow, ID_FPATH, Folder.c_str());
  // The name field shows the pattern, not a file.
  SetDlgItemText(HWindow, ID_FNAME, Pattern.c_str());
}

void TFileDialog::OpenFolder(const std::string& folder) {
  // ".." from a list removes the last component after normalising: "/home/a" gives "/home".
  Folder = NormalFolder(fs::path(Folder) / folder);
  ShowFolder();
}

void TFileDialog::SelectFile(const std::string& file) {
  // The name goes into the field even when no list entry matches it. The first entry equal byte
  // for byte is then selected.
  SetDlgItemText(HWindow, ID_FNAME, file.c_str());
  auto count = SendDlgItemMessage(HWindow, ID_FLIST, LB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    if (ItemText(ID_FLIST, index) == file) {
      SendDlgItemMessage(HWindow, ID_FLIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      return;
    }
  }
}

// The name field is read whole, however long: a name that is cut would be another name, and
// what the user sees in the field is what is used.
std::string TFileDialog::NameFieldText() const {
  auto length = SendDlgItemMessage(HWindow, ID_FNAME, WM_GETTEXTLENGTH, 0, 0);
  // One byte more than the length, because GetDlgItemText copies at most size - 1 characters and a
  // NUL. The resize then keeps only the characters copied.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  UINT copied = GetDlgItemText(HWindow, ID_FNAME, text.data(), static_cast<int>(text.size()));
  text.resize(copied);
  return text;
}

std::string TFileDialog::SelectedText(int listId) const {
  auto index = SendDlgItemMessage(HWindow, listId, LB_GETCURSEL, 0, 0);
  // With no selection the result is empty, which callers take as nothing chosen.
  if (index == LB_ERR) return {};
  return ItemText(listId, index);
}

std::string TFileDialog::ItemText(int listId, LRESULT index) const {
  auto length = SendDlgItemMessage(HWindow, listId, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return {};
  // LB_GETTEXT writes the text and a NUL, so the buffer holds length + 1 bytes; the NUL is cut
  // afterwards.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendDlgItemMessage(HWindow, listId, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void TFileDialog::HandleFileList(RTMessage message) {
  WORD code = HIWORD(message.WParam);
  std::string file = SelectedText(ID_FLIST);
  // Only selection changes and double clicks act. A selection copies the name into the field, and
  // a double click also accepts it.
  if (file.empty() || (code != LBN_SELCHANGE && code != LBN_DBLCLK)) return;
  SetDlgItemText(HWindow, ID_FNAME, file.c_str());
  if (code == LBN_DBLCLK) ApplyName(file, true);
}

void TFileDialog::HandleFolderList(RTMessage message) {
  WORD code = HIWORD(message.WParam);
  std::string folder = SelectedText(ID_DLIST);
  if (folder.empty()) return;
  if (code == LBN_SELCHANGE) {
    // A single click shows "folder/pattern" in the field, so that Enter there moves into that
    // folder with the same pattern. A double click opens the folder at once.
    SetDlgItemText(HWindow, ID_FNAME, (folder + "/" + Pattern).c_str());
  } else if (code == LBN_DBLCLK) {
    OpenFolder(folder);
  }
}
