// The wblokka window tests' fixture, counting main dialog and box helpers.
// Keeps the temporary folder of the running test.
#include "app_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "main_state.h"
#include "own_calls.h"
#include "win_main.h"

// Binds the same six controls the program handles, each to a Count method that records the
// notification and then forwards it to the program's own handler.
const TResponseEntry CountingMainDialog::Responses[] = {
    BindControl(IDC_INPUT, &CountingMainDialog::CountInputEdit),
    BindControl(IDC_BROWSE, &CountingMainDialog::CountBrowse),
    BindControl(IDC_OUTPUT, &CountingMainDialog::CountOutputEdit),
    BindControl(IDC_ABOUT, &CountingMainDialog::CountAbout),
    BindControl(IDOK, &CountingMainDialog::CountOk),
    BindControl(IDCANCEL, &CountingMainDialog::CountExit),
};

// Overrides the dialog's table, so every notification of these controls passes through a Count
// method first.
std::span<const TResponseEntry> CountingMainDialog::ResponseTable() const {
  return {Responses, std::size(Responses)};
}

// The low word of WParam holds the control id and the high word the notification code.
// AutoOutputName is read before the handler runs, so the entry keeps its value at arrival. A null
// Log records nothing.
void CountingMainDialog::Record(RTMessage message) {
  if (Log) Log->push_back({LOWORD(message.WParam), HIWORD(message.WParam), AutoOutputName});
}
void CountingMainDialog::CountInputEdit(RTMessage message) {
  Record(message);
  HandleInputEdit(message);
}
void CountingMainDialog::CountOutputEdit(RTMessage message) {
  Record(message);
  HandleOutputEdit(message);
}
void CountingMainDialog::CountBrowse(RTMessage message) {
  Record(message);
  HandleBrowse(message);
}
void CountingMainDialog::CountOk(RTMessage message) {
  Record(message);
  HandleOk(message);
}
void CountingMainDialog::CountAbout(RTMessage message) {
  Record(message);
  HandleAbout(message);
}
void CountingMainDialog::CountExit(RTMessage message) {
  Record(message);
  HandleExit(message);
}

void PrintTo(const CountingMainDialog::Entry& entry, std::ostream* out) {
  *out << "{" << entry.Id << ", 0x" << std::hex << entry.Code << std::dec
       << ", auto=" << entry.AutoOutputNameBefore << "}";
}

// Copies the fields of the box's view into a BoxSeen, so it can be compared with ReportBox or
// OverwriteQuestion.
BoxSeen SeeBox(QWidget* window) {
  MessageBoxView view = ViewMessageBox(window);
  return {view.Caption, view.Text, view.Icon, view.Buttons, view.DefaultButton};
}

BoxSeen ReportBox(const std::string& caption, const std::string& text) {
  return {caption, text, QMessageBox::Information, {"OK"}, "OK"};
}

BoxSeen OverwriteQuestion() {
  return {"QUESTION",
          "Overwrite the existing output file?",
          QMessageBox::Question,
          {"Yes", "No"},
          "Yes"};
}

// Every field is compared, including the default button, so a box that differs only in its default
// still fails.
bool operator==(const BoxSeen& a, const BoxSeen& b) {
  return a.Caption == b.Caption && a.Text == b.Text && a.Icon == b.Icon && a.Buttons == b.Buttons &&
         a.DefaultButton == b.DefaultButton;
}

void PrintTo(const BoxSeen& box, std::ostream* out) {
  *out << "{\"" << box.Caption << "\", \"" << box.Text << "\", icon " << box.Icon << ", [";
  for (const std::string& button : box.Buttons) *out << button << " ";
  *out << "] default " << box.DefaultButton << "}";
}

void BlokkaTest::SetUp() {
  // mkdtemp replaces the XXXXXX in place, so afterwards pattern names the folder it created; a
  // null result fails SetUp before Root is set.
  char pattern[] = "/tmp/wblokka-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  Root = pattern;
}

void BlokkaTest::TearDown() {
  // The application and its windows are released before Root is removed, and the base fixture's
  // TearDown runs last.
  App.reset();
  std::filesystem::remove_all(Root);
  WindowTest::TearDown();
}

void BlokkaTest::Start(const std::string& commandLine) {
  // A writable, static empty buffer passed as the application's command line; the test's command
  // line reaches the program through InputPath instead.
  static char empty[] = "";
  // Resets the program's shared state (paths, the auto-name flag and the spellings), so each test
  // starts as a fresh run.
  InputPath = commandLine;
  OutputPath.clear();
  AutoOutputName = 1;
  Spellings = PathSpellings();
  App = std::make_unique<TBlokkaApp>("Blokka", GetModuleInstance(), nullptr, empty, SW_SHOWNORMAL);
  Dialog = new CountingMainDialog();
  // Log is attached before the window is made, so notifications sent during creation are recorded
  // too.
  Dialog->Log = &Log;
  App->MainWindow = App->MakeWindow(Dialog);
  ASSERT_NE(App->MainWindow, nullptr);
  App->MainWindow->Show(SW_SHOWNORMAL);
  Window = Dialog->HWindow;
  ASSERT_TRUE(IsWindowVisible(Window));
  // The window is made active and pending events are processed, so key clicks reach it and it is
  // exposed before the assertion.
  QApplication::setActiveWindow(GetWindowWidget(Window));
  QCoreApplication::processEvents();
  ASSERT_TRUE(GetWindowWidget(Window)->windowHandle()->isExposed());
}

void BlokkaTest::WriteFile(const std::string& name, const std::string& bytes) const {
  // The temporary stream writes and closes at the end of this statement; binary mode keeps the
  // bytes unchanged.
  std::ofstream(At(name), std::ios::binary) << bytes;
}

std::string BlokkaTest::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file; a missing file yields an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BlokkaTest::Click(int id) const {
  QTest::mouseClick(WidgetOf(Window, id), Qt::LeftButton);
}

std::vector<BoxSeen> BlokkaTest::RunWork(const std::vector<std::string>& answers) {
  std::vector<BoxSeen> seen;
  ModalAnswerer answerer;
  for (const std::string& answer : answers) {
    // The answer is copied into the closure because the loop variable changes; seen is shared by
    // reference.
    answerer.Then([&seen, answer](QWidget* box) {
      seen.push_back(SeeBox(box));
      ClickMessageBoxButton(box, answer);
    });
  }
  // The queued answers are used while Click is pressing Ok, so seen lists the boxes in the order
  // they appeared.
  Click(IDOK);
  return seen;
}

int RunProgram(const std::string& commandLine, std::function<void(HWND mainWindow)> script) {
  // Queued, so the script runs only once WinMain's message loop is processing events.
  QMetaObject::invokeMethod(
      qApp,
      [script] {
        TApplication* application = TApplication::Current();
        HWND window =
            application && application->MainWindow ? application->MainWindow->HWindow : nullptr;
        if (window) QApplication::setActiveWindow(GetWindowWidget(window));
        script(window);
        // A window left open counts as a failure, and the window is destroyed here.
        if (IsWindow(window)) {
          ADD_FAILURE() << "the script left the main window open";
          DestroyWindow(window);
        }
      },
      Qt::QueuedConnection);
  OutputPath.clear();
  AutoOutputName = 1;
  Spellings = PathSpellings();
  // Copied into a writable buffer because WinMain takes a non-const char pointer.
  std::string line = commandLine;
  return WinMain(GetModuleInstance(), nullptr, line.data(), SW_SHOWNORMAL);
}
