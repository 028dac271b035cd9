// TMainDialog: start-up of the path fields, the output-name rule's life, Browse, the Work
// command and About. Keeps nothing between handler calls; every handler re-reads its field.
#include "main_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "main_state.h"
#include "main_window_class.h"
#include "named_files.h"
#include "output_name.h"
#include "owl/application.h"
#include "owl/file_dialog.h"
#include "own_calls.h"
#include "path_case.h"
#include "reformat.h"
#include "result_box.h"
#include "scroll_bar_progress.h"
#include "text_case.h"
#include "win_messages.h"
#include "win_shell.h"
#include "win_user.h"
#if defined(BLOKKA_BWCC)
#include "bwcc.h"
#endif

namespace {

// The whole text of a field, however long: a path is never cut on its way in.
std::string ReadField(HWND dialog, int id) {
  auto length = SendDlgItemMessage(dialog, id, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  UINT copied = GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
  text.resize(copied);
  return text;
}

// The field's handler reassigns the path while the write is still under way, so the write
// gets its own copy of the text.
void WriteField(HWND dialog, int id, std::string text) {
  SetDlgItemText(dialog, id, text.c_str());
}

// Two texts for one file (a link, a relative and an absolute path, another case) count as the
// same name, so the run never opens its input for writing. Texts that differ only in case are
// compared as the fields show them, upper-cased by AnsiUpper, letters beyond ASCII included.
bool NameSameInput(const std::string& resolvedInput, const std::string& resolvedOutput) {
  return UpperCased(InputPath) == UpperCased(OutputPath) ||
         NameSameFile(resolvedInput.c_str(), resolvedOutput.c_str());
}

// A close request during a run ends the program at once, without a box: the run halts at its
// next step (or is given up on when it takes none in time), its output is deleted as after a
// failed run unless the run had ended, and the process exits without unwinding, for the run
// still holds this frame's data.
[[noreturn]] void EndDuringRun(ScrollBarProgress& progress, const std::string& output,
                               const OpenedOutput& opened) {
  if (!progress.Halt()) DeleteOpenedOutput(output.c_str(), opened);
  std::_Exit(0);
}

}  // namespace

const TResponseEntry TMainDialog::Responses[] = {
    BindControl(IDC_INPUT, &TMainDialog::HandleInputEdit),
    BindControl(IDC_BROWSE, &TMainDialog::HandleBrowse),
    BindControl(IDC_OUTPUT, &TMainDialog::HandleOutputEdit),
    BindControl(IDC_ABOUT, &TMainDialog::HandleAbout),
    BindControl(IDOK, &TMainDialog::HandleOk),
    BindControl(IDCANCEL, &TMainDialog::HandleExit),
};

TMainDialog::TMainDialog() : TDialog(nullptr, MAIN_TEMPLATE) {}

LPCSTR TMainDialog::GetClassName() {
  return MAIN_WINDOW_CLASS;
}

void TMainDialog::GetWindowClass(WNDCLASS& windowClass) {
  TDialog::GetWindowClass(windowClass);
  windowClass.hIcon = LoadIcon(GetModule()->hInstance, PROGRAM_ICON);
#if defined(BLOKKA_BWCC)
  windowClass.lpfnWndProc = BorDefDialogProc;
#endif
}

std::span<const TResponseEntry> TMainDialog::ResponseTable() const {
  return {Responses, std::size(Responses)};
}

void TMainDialog::SetupWindow() {
  TDialog::SetupWindow();
  if (InputPath.empty()) InputPath = "*.*";
  // Writing the input field already derives the output name through HandleInputEdit, and the
  // output field's own notifications then clear AutoOutputName: nothing is left to derive here.
  ShowInputPath();
  DragAcceptFiles(HWindow, TRUE);
}

void TMainDialog::ShowInputPath() {
  Spellings.UpperCase(InputPath);
  WriteField(HWindow, IDC_INPUT, InputPath);
}

void TMainDialog::UpdateOutputPath() {
  if (!AutoOutputName) return;
  OutputPath = DeriveWindowOutputName(InputPath);
  Spellings.RememberOutput(InputPath, OutputPath);
  WriteField(HWindow, IDC_OUTPUT, OutputPath);
}

void TMainDialog::HandleInputEdit(RTMessage) {
  InputPath = ReadField(HWindow, IDC_INPUT);
  UpdateOutputPath();
}

void TMainDialog::HandleOutputEdit(RTMessage) {
  OutputPath = ReadField(HWindow, IDC_OUTPUT);
  AutoOutputName = 0;
}

void TMainDialog::HandleBrowse(RTMessage) {
  // A path the field shows upper-cased is taken as it was written: the dialog starts from that
  // file, not from the text its case-siblings share, and Cancel leaves it the one opened.
  InputPath = Spellings.SpellingOf(ReadField(HWindow, IDC_INPUT));
  BrowseInputFile();
  ShowInputAgain();
}

void TMainDialog::HandleDropFiles(RTMessage message) {
  auto drop = reinterpret_cast<HDROP>(message.WParam);
  if (DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) == 0) return;
  std::string path(DragQueryFile(drop, 0, nullptr, 0) + 1, '\0');
  path.resize(DragQueryFile(drop, 0, path.data(), static_cast<UINT>(path.size())));
  AcceptInputFile(path);
  ShowInputAgain();
}

void TMainDialog::ShowInputAgain() {
  AutoOutputName = 1;
  ShowInputPath();
  UpdateOutputPath();
}

void TMainDialog::BrowseInputFile() {
  char chosen[FILE_PATH_SIZE] = {};
  // A start longer than the dialog's buffer is not cut into another path: the dialog then
  // starts from the current folder, and InputPath stays whole unless a file is accepted.
  std::string start = InputPath.size() < sizeof chosen ? InputPath : std::string("*.*");
  std::memcpy(chosen, start.c_str(), start.size() + 1);
  int result = GetApplication()->ExecDialog(new TFileDialog(this, IDD_FILE_OPEN, chosen));
  if (result != IDOK) return;
  AcceptInputFile(chosen);
}

void TMainDialog::AcceptInputFile(const std::string& path) {
  InputPath = path;
  InvalidateRect(HWindow, nullptr, TRUE);
}

void TMainDialog::HandleOk(RTMessage) {
  ResolvedPath input = Spellings.Find(InputPath);
  ResolvedPath output = Spellings.Find(OutputPath);
  if (input.Case == PC_SEVERAL || output.Case == PC_SEVERAL) {
    MessageBox(HWindow, SEVERAL_MATCHES_TEXT, "ERROR", REPORT_FLAGS);
    return;
  }
  if (NameSameInput(input.Path, output.Path)) {
    MessageBox(HWindow, SAME_FILE_TEXT, "ERROR", REPORT_FLAGS);
    return;
  }
  if (!MayWriteOutput(output.Path)) return;
  RunReformat(input.Path, output.Path);
}

bool TMainDialog::MayWriteOutput(const std::string& output) {
  if (AccessPath(output.c_str(), 0) != 0) return true;
  return MessageBox(HWindow, OVERWRITE_QUESTION, "QUESTION", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TMainDialog::RunReformat(const std::string& input, const std::string& output) {
  HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  HWND ok = GetDlgItem(HWindow, IDOK);
  SendMessage(ok, BM_SETSTATE, 1, 0);
  HWND bar = GetDlgItem(HWindow, IDC_PROGRESS);
  EnableWindow(bar, TRUE);
  // The position is left as the last run left it until the engine first moves it.
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);

  ScrollBarProgress progress(bar);
  RunReport report;
  OpenedOutput opened;
  ResultCode code = RF_DONE;
  auto run = [&] {
    code = ReformatNamedFiles(&progress, input.c_str(), output.c_str(), &report, &opened);
    progress.Finish();
  };
  if (!RunBesideMessageLoop(HWindow, run)) EndDuringRun(progress, output, opened);

  SetScrollPos(bar, SB_CTL, 100, TRUE);
  SendMessage(ok, BM_SETSTATE, 0, 0);
  SetCursor(previousCursor);

  ResultBox box = FindResultBox(code, report.fate);
  MessageBox(HWindow, box.Text.c_str(), box.Caption, REPORT_FLAGS);
  EnableWindow(bar, FALSE);
}

void TMainDialog::HandleAbout(RTMessage) {
  GetApplication()->ExecDialog(new TDialog(this, ABOUT_TEMPLATE));
}

void TMainDialog::HandleExit(RTMessage message) {
  Cancel(message);
}
