// TMainDialog: the program's main window, a modeless dialog built from its template, with the
// handlers of its response table. Keeps no data: the state is in main_state.h.
#pragma once

#include <span>
#include <string>

#include "blokka_ids.h"
#include "owl/dialog.h"

constexpr const char* ABOUT_TEMPLATE = ABOUT_TEMPLATE_NAME;

class TMainDialog : public TDialog {
 public:
  TMainDialog();

  LPCSTR GetClassName() override;
  // The dialog class's attributes with the program's icon, which the minimised window shows;
  // the BWCC build gives the class the library's dialog procedure in place of DefDlgProc.
  void GetWindowClass(WNDCLASS& windowClass) override;
  void SetupWindow() override;
  std::span<const TResponseEntry> ResponseTable() const override;

  // Each handler runs for every notification of its control, whatever the code; the edit
  // fields also notify inside the program's own SetDlgItemText, so the handlers nest.
  void HandleInputEdit(RTMessage message);
  void HandleOutputEdit(RTMessage message);
  void HandleBrowse(RTMessage message);
  // A file dropped on the window is taken as Browse takes an accepted file; with several, the
  // first. The platform hands on regular files only.
  void HandleDropFiles(RTMessage message) override;
  // The Work command: finds both paths on disk (refusing a name that several files match and
  // none exactly), checks, asks, runs the engine with the progress bar, reports.
  void HandleOk(RTMessage message);
  void HandleAbout(RTMessage message);
  // Ends the program: the window and this object are gone when it returns.
  void HandleExit(RTMessage message);

  // Upper-cases InputPath in place, remembering how it was written, and shows it in the input
  // field.
  void ShowInputPath();
  // While AutoOutputName is set, derives OutputPath from InputPath and shows it; its folder is
  // spelled as the input's.
  void UpdateOutputPath();
  // Runs the file-open dialog from InputPath; an accepted file becomes InputPath.
  void BrowseInputFile();
  // A file chosen by the user, in the file-open dialog or by a drop, becomes InputPath.
  void AcceptInputFile(const std::string& path);
  // After Browse or a drop: the output name follows the input again, both shown anew.
  void ShowInputAgain();

 private:
  // Asks, for an existing output file, whether it may be overwritten; true to go on.
  bool MayWriteOutput(const std::string& output);
  // Runs the engine on the paths found on disk and reports its result.
  void RunReformat(const std::string& input, const std::string& output);

  static const TResponseEntry Responses[];
};
