// Tests of what the BWCC build does differently: the library's entry points that the program
// calls, counted on their way from the program to the library, and the dialogs they make.
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <cstdint>
#include <string>

#include "app_test_support.h"
#include "bwcc.h"
#include "control_library.h"
#include "owl/file_dialog.h"
#include "window_probe.h"

namespace {

// One logged call into the library, compared whole: a call that differs in its name, its template
// or whether a main window object existed fails the check.
struct EntryCall {
  std::string Name;
  std::string Template;   // "#N" for a template number; empty for BorRegister
  bool MainWindowObject;  // a main window object existed at the call
  bool operator==(const EntryCall&) const = default;
};

// Lets gtest print an EntryCall in a failure message, for example {BorCreateDialog "Blokka"
// main=1}.
void PrintTo(const EntryCall& call, std::ostream* out) {
  *out << "{" << call.Name << " \"" << call.Template << "\" main=" << call.MainWindowObject << "}";
}

// Shared log that the three wrappers append to. Each test clears it before the step it checks, so
// calls from an earlier start or an earlier test in the same process do not count.
std::vector<EntryCall> Calls;

// A template given by number (IS_INTRESOURCE) becomes "#" and that number, so 32512 gives
// "#32512". Any other pointer is copied as a C string.
std::string TemplateText(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return name;
}

// True only when a current TApplication exists and its MainWindow is already set. This tells a
// call made before the main window object from one made after it.
bool MainWindowObjectExists() {
  TApplication* application = TApplication::Current();
  return application && application->MainWindow;
}

}  // namespace

// The linker sends the program's calls here (--wrap); each is logged, then passed on.
extern "C" {
// The linker's --wrap resolves these __real_ names to the library's own entry points, which the
// wrappers below forward to.
BOOL __real_BorRegister(void);
HWND __real_BorCreateDialog(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
int __real_BorDialogBox(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);

// Logs with an empty template, then passes the library's result back unchanged.
BOOL __wrap_BorRegister(void) {
  Calls.push_back({"BorRegister", "", MainWindowObjectExists()});
  return __real_BorRegister();
}

HWND __wrap_BorCreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                            LPARAM param) {
  // The entry is logged before the real call, so it is already in Calls while the dialog runs
  // inside that call.
  Calls.push_back({"BorCreateDialog", TemplateText(templateName), MainWindowObjectExists()});
  return __real_BorCreateDialog(instance, templateName, owner, procedure, param);
}

int __wrap_BorDialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM param) {
  // For a modal box, the test's answerer script runs inside __real_BorDialogBox, after this entry
  // has been logged.
  Calls.push_back({"BorDialogBox", TemplateText(templateName), MainWindowObjectExists()});
  return __real_BorDialogBox(instance, templateName, owner, procedure, param);
}
}

namespace {

// A "BorShade" control's id and window style, compared together.
struct Frame {
  int Id;
  DWORD Style;
  bool operator==(const Frame&) const = default;
};

void PrintTo(const Frame& frame, std::ostream* out) {
  *out << "{" << frame.Id << ", 0x" << std::hex << frame.Style << std::dec << "}";
}

// The "BorShade" controls of a dialog in template order.
std::vector<Frame> FramesOf(HWND dialog) {
  std::vector<Frame> frames;
  for (HWND child : ControlsOf(dialog)) {
    // Keeps only children whose class name is exactly "BorShade", in the order ControlsOf returns
    // them.
    if (ClassNameOf(child) == "BorShade") frames.push_back({GetDlgCtrlID(child), StyleOf(child)});
  }
  return frames;
}

std::string ClassOf(HWND window) {
  char name[64];
  // GetClassName cuts a name longer than the 64-byte buffer.
  GetClassName(window, name, sizeof name);
  return name;
}

// True also for a control that is no edit field, so that a missing field fails the check.
bool HasBorderOfItsOwn(HWND dialog, int id) {
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(dialog, id));
  // qobject_cast yields null for a widget that is no QLineEdit, and that case counts as bordered.
  return !edit || edit->hasFrame();
}

bool FrameEncloses(HWND dialog, int frameId, int controlId) {
  // QRect::contains with a rectangle holds only when the control's whole rectangle lies inside the
  // frame's.
  return WidgetOf(dialog, frameId)->geometry().contains(WidgetOf(dialog, controlId)->geometry());
}

TEST_F(WindowTest, entry_registers_the_library_once_then_creates_the_main_window_through_it) {
  // Clears the log before the program starts, so only entry calls from this run are compared.
  Calls.clear();
  std::vector<EntryCall> callsAtStart;
  WNDPROC procedure = nullptr;
  WNDCLASS mainClass;
  BOOL classFound = FALSE;
  int status = RunProgram("", [&](HWND window) {
    ASSERT_NE(window, nullptr);
    // A copy taken while the main window is up, so calls made later while the program closes are
    // not compared.
    callsAtStart = Calls;
    procedure = ProcedureOf(window);
    // A null instance makes GetClassInfo look up the registered class by name alone.
    classFound = GetClassInfo(nullptr, "bordlg_MainWinDlg", &mainClass);
    // Cancel ends the program, which lets RunProgram return its status.
    QTest::mouseClick(WidgetOf(window, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(status, 0);
  // Registration comes first, before any main window object exists. The main window template
  // "Blokka" comes next, created through BorCreateDialog once the object is set.
  EXPECT_EQ(callsAtStart, (std::vector<EntryCall>{{"BorRegister", "", false},
                                                  {"BorCreateDialog", "Blokka", true}}));
  EXPECT_EQ(procedure, &BorDefDialogProc);
  ASSERT_TRUE(classFound);
  EXPECT_EQ(mainClass.lpfnWndProc, &BorDefDialogProc);
  EXPECT_NE(mainClass.hIcon, nullptr) << "the program's own icon, as in the standard build";
}

TEST_F(BlokkaTest, main_window_has_its_panel_and_frames_and_borderless_fields) {
  Start("readme.txt");
  EXPECT_EQ(ProcedureOf(Window), &BorDefDialogProc);
  EXPECT_EQ(FramesOf(Window),
            (std::vector<Frame>{
                {-1, 0x50008006}, {IDC_INPUT_FRAME, 0x50008001}, {IDC_OUTPUT_FRAME, 0x50008001}}));
  // The fields themselves are drawn with no border; the checks below show that the frames enclose
  // them.
  EXPECT_FALSE(HasBorderOfItsOwn(Window, IDC_INPUT));
  EXPECT_FALSE(HasBorderOfItsOwn(Window, IDC_OUTPUT));
  EXPECT_TRUE(FrameEncloses(Window, IDC_INPUT_FRAME, IDC_INPUT));
  EXPECT_TRUE(FrameEncloses(Window, IDC_OUTPUT_FRAME, IDC_OUTPUT));
  // A negative case, so that a FrameEncloses that passes for any pair of controls would fail here.
  EXPECT_FALSE(FrameEncloses(Window, IDC_INPUT_FRAME, IDC_OUTPUT));
}

TEST_F(BlokkaTest, about_box_runs_through_the_library_in_its_class) {
  Start("");
  // Cleared after Start, so only the About command's calls remain.
  Calls.clear();
  std::string className;
  WNDPROC procedure = nullptr;
  std::vector<Frame> frames;
  ModalAnswerer answerer;
  // The script runs while the modal box is shown. It captures what it needs, then Escape closes
  // the box.
  answerer.Then([&](QWidget* box) {
    HWND about = FindWindowOfWidget(box);
    className = ClassOf(about);
    procedure = ProcedureOf(about);
    frames = FramesOf(about);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  Click(IDC_ABOUT);
  // Answered equal to 1 shows that the box appeared exactly once and the script ran.
  EXPECT_EQ(answerer.Answered, 1);
  EXPECT_EQ(Calls, (std::vector<EntryCall>{{"BorDialogBox", "ABOUT_BLOKKA", true}}));
  EXPECT_EQ(className, "bordlg");
  EXPECT_EQ(procedure, &BorDefDialogProc);
  EXPECT_EQ(frames, (std::vector<Frame>{{-1, 0x50008006}}));
}

TEST_F(BlokkaTest, file_open_dialog_runs_through_the_library_with_its_frame_and_panel) {
  Start(At("*.*"));
  Calls.clear();
  std::string className;
  WNDPROC procedure = nullptr;
  std::vector<Frame> frames;
  // Each starts at the opposite of its expected value, so the checks fail if the script never
  // runs.
  bool nameFieldBordered = true;
  bool nameFieldFramed = false;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* window) {
    HWND dialog = FindWindowOfWidget(window);
    className = ClassOf(dialog);
    procedure = ProcedureOf(dialog);
    frames = FramesOf(dialog);
    nameFieldBordered = HasBorderOfItsOwn(dialog, ID_FNAME);
    nameFieldFramed = FrameEncloses(dialog, IDC_FILE_NAME_FRAME, ID_FNAME);
    QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  Click(IDC_BROWSE);
  EXPECT_EQ(answerer.Answered, 1);
  // The file dialog's template is given by number and logged as "#32512".
  EXPECT_EQ(Calls, (std::vector<EntryCall>{{"BorDialogBox", "#32512", true}}));
  EXPECT_EQ(className, "bordlg");
  EXPECT_EQ(procedure, &BorDefDialogProc);
  EXPECT_EQ(frames,
            (std::vector<Frame>{{IDC_FILE_NAME_FRAME, 0x50008001}, {IDC_FILE_PANEL, 0x50008006}}));
  EXPECT_FALSE(nameFieldBordered);
  EXPECT_TRUE(nameFieldFramed);
}

// The library styles its own dialogs only: the Work command's boxes keep the standard look.
TEST_F(BlokkaTest, result_box_keeps_the_standard_look) {
  // A missing input makes the Work command show its failure box.
  Start(At("missing.txt"));
  Calls.clear();
  // The main window's widget, whose style the message box must not share.
  QWidget* face = GetWindowWidget(Window);
  BoxSeen seen;
  bool standardLook = false;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    seen = SeeBox(box);
    QPalette standard = box->style()->standardPalette();
    // The box's window and button colours must equal its own style's standard palette, and its
    // style object must differ from the main window's.
    standardLook = box->palette().color(QPalette::Window) == standard.color(QPalette::Window) &&
                   box->palette().color(QPalette::Button) == standard.color(QPalette::Button) &&
                   box->style() != face->style();
    ClickMessageBoxButton(box, "OK");
  });
  Click(IDOK);
  EXPECT_EQ(answerer.Answered, 1);
  EXPECT_EQ(seen, ReportBox("REFORMATTING FAILED", "Cannot open input file."));
  EXPECT_TRUE(standardLook);
  // The message box does not pass through the library, so no entry call is logged.
  EXPECT_EQ(Calls, std::vector<EntryCall>{}) << "a message box is no library dialog";
}

}  // namespace
