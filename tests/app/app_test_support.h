// Support for the wblokka window tests: a fixture that starts the main window over a temporary
// folder, a main dialog that counts its notifications, helpers that press and read controls.
#pragma once

#include <QMessageBox>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "blokka_app.h"
#include "main_dialog.h"
#include "tab_stops.h"
#include "window_test_support.h"

// What the two builds show differently; all other expectations hold for both.
#if defined(BLOKKA_BWCC)
constexpr const char* EXPECTED_MAIN_CLASS = "bordlg_MainWinDlg";
constexpr const char* EXPECTED_MAIN_CAPTION = "BLOKKA v1.0g  Text Re-Formatter  [BWCC Version]";
constexpr std::span<const int> MAIN_TAB_STOPS = BWCC_MAIN_TAB_STOPS;
#else
constexpr const char* EXPECTED_MAIN_CLASS = "Blokka";
constexpr const char* EXPECTED_MAIN_CAPTION = "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]";
constexpr std::span<const int> MAIN_TAB_STOPS = STANDARD_MAIN_TAB_STOPS;
#endif

// The program's main dialog, whose response table logs each notification, with the value of
// AutoOutputName at that moment, before the program's own handler runs.
class CountingMainDialog : public TMainDialog {
 public:
  struct Entry {
    int Id;
    WORD Code;
    int AutoOutputNameBefore;
    bool operator==(const Entry&) const = default;
  };

  std::span<const TResponseEntry> ResponseTable() const override;
  std::vector<Entry>* Log = nullptr;

 private:
  void Record(RTMessage message);
  void CountInputEdit(RTMessage message);
  void CountOutputEdit(RTMessage message);
  void CountBrowse(RTMessage message);
  void CountOk(RTMessage message);
  void CountAbout(RTMessage message);
  void CountExit(RTMessage message);

  static const TResponseEntry Responses[];
};
void PrintTo(const CountingMainDialog::Entry& entry, std::ostream* out);

// The message box seen during a run, and the button the test chose in it.
struct BoxSeen {
  std::string Caption;
  std::string Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  std::vector<std::string> Buttons;
  std::string DefaultButton;
};
BoxSeen SeeBox(QWidget* box);

// What a report box with flags 0x40 looks like: one OK button and the information icon.
BoxSeen ReportBox(const std::string& caption, const std::string& text);
BoxSeen OverwriteQuestion();
bool operator==(const BoxSeen& a, const BoxSeen& b);
void PrintTo(const BoxSeen& box, std::ostream* out);

// A test with a temporary folder Root and, once Start has run, the program's application
// object and its main dialog, shown and active.
class BlokkaTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts as the program does, with commandLine as the whole command line.
  void Start(const std::string& commandLine);
  // A path in Root.
  std::string At(const std::string& name) const { return Root + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  static std::string ReadBytes(const std::string& path);

  std::string Field(int id) const { return TextOf(Window, id); }
  // Clicks a push button with the mouse.
  void Click(int id) const;
  // Presses Ok with the boxes answered by buttons, in order; returns the boxes seen.
  std::vector<BoxSeen> RunWork(const std::vector<std::string>& answers);
  bool MainAlive() const { return IsWindow(Window); }

  std::string Root;
  std::unique_ptr<TBlokkaApp> App;
  CountingMainDialog* Dialog = nullptr;
  HWND Window = nullptr;
  std::vector<CountingMainDialog::Entry> Log;
};

// Runs the program's entry with commandLine; script runs inside its message loop, after the
// main window has been shown. Returns the entry's status.
int RunProgram(const std::string& commandLine, std::function<void(HWND mainWindow)> script);
