// Tests of the three BWCC templates made through the library's entry points: their classes,
// frames, borderless fields, tab order, and the main dialog's default processing and keys.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <string>

#include "bwcc.h"
#include "bwcc_test_support.h"
#include "control_library.h"
#include "owl/file_dialog_ids.h"
#include "tab_stops.h"
#include "window_probe.h"

namespace {

// The defaulted == compares id and style, so EXPECT_EQ on the vectors checks the count, order, ids
// and styles of the frames at once.
struct Frame {
  int Id;
  DWORD Style;
  bool operator==(const Frame&) const = default;
};

// Prints the style in hex so a failing comparison shows its bits.
void PrintTo(const Frame& frame, std::ostream* out) {
  *out << "{" << frame.Id << ", 0x" << std::hex << frame.Style << std::dec << "}";
}

struct TemplateRow {
  const char* Name;
  LPCSTR Template;
  bool Modal;  // made through the modal entry point, else the modeless one
  const char* ClassName;
  std::vector<Frame> Frames;  // in template order
  std::vector<int> BorderlessEdits;
};

void PrintTo(const TemplateRow& row, std::ostream* out) {
  *out << row.Name;
}

// What every template shows, whichever entry point made it.
void ExpectLibraryDialog(HWND dialog, const TemplateRow& row) {
  // The class name tells whether the dialog took the program's own class or the library's
  // "bordlg".
  char className[64];
  GetClassName(dialog, className, sizeof className);
  EXPECT_STREQ(className, row.ClassName);
  EXPECT_EQ(ProcedureOf(dialog), &BorDefDialogProc) << "the class has the library's procedure";
  std::vector<Frame> frames;
  for (HWND frame : FramesOf(dialog)) frames.push_back({GetDlgCtrlID(frame), StyleOf(frame)});
  EXPECT_EQ(frames, row.Frames);
  for (int id : row.BorderlessEdits) {
    // No ASSERT here: inside a modal run it would leave the dialog open for ever.
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(dialog, id));
    EXPECT_NE(edit, nullptr) << "edit field " << id;
    if (edit) {
      EXPECT_FALSE(edit->hasFrame()) << "edit field " << id << " has a border of its own";
    }
  }
  // An empty list means no overlapping control lies beneath a frame or is hidden at its centre.
  EXPECT_EQ(ControlsHiddenByFrames(dialog), std::vector<std::string>{});
}

class Templates : public WindowTest, public testing::WithParamInterface<TemplateRow> {};

TEST_P(Templates, build_through_the_library_with_frames_behind_their_controls) {
  const TemplateRow& row = GetParam();
  ProcedureLog log;
  // The modeless row is built through CreateMainDialog, which always loads the "Blokka" template,
  // and is destroyed here.
  if (!row.Modal) {
    HWND dialog = CreateMainDialog(log);
    ASSERT_NE(dialog, nullptr);
    ExpectLibraryDialog(dialog, row);
    DestroyWindow(dialog);
    return;
  }
  ModalAnswerer answerer;
  // The answerer's callback runs once the modal window appears: it checks the dialog, then clicks
  // OK, which RecordingProcedure turns into EndDialog with IDOK, so BorDialogBox returns IDOK.
  answerer.Then([&row](QWidget* window) {
    HWND dialog = FindWindowOfWidget(window);
    ExpectLibraryDialog(dialog, row);
    QTest::mouseClick(WidgetOf(dialog, IDOK), Qt::LeftButton);
  });
  EXPECT_EQ(BorDialogBox(GetModuleInstance(), row.Template, nullptr, RecordingProcedure,
                         reinterpret_cast<LPARAM>(&log)),
            IDOK);
}

INSTANTIATE_TEST_SUITE_P(
    Bwcc, Templates,
    testing::Values(
        TemplateRow{
            "main_dialog",
            "Blokka",
            false,
            "bordlg_MainWinDlg",
            {{-1, 0x50008006}, {IDC_INPUT_FRAME, 0x50008001}, {IDC_OUTPUT_FRAME, 0x50008001}},
            {IDC_INPUT, IDC_OUTPUT}},
        TemplateRow{"about_box", "ABOUT_BLOKKA", true, "bordlg", {{-1, 0x50008006}}, {}},
        TemplateRow{"file_open_dialog",
                    MAKEINTRESOURCE(IDD_FILE_OPEN),
                    true,
                    "bordlg",
                    {{IDC_FILE_NAME_FRAME, 0x50008001}, {IDC_FILE_PANEL, 0x50008006}},
                    {ID_FNAME}}),
    [](const testing::TestParamInfo<TemplateRow>& row) { return row.param.Name; });

class MainDialog : public WindowTest {
 protected:
  void SetUp() override {
    // Each test makes its dialog afresh, so Log holds only what this test's dialog sent.
    Dialog = CreateMainDialog(Log);
    ASSERT_NE(Dialog, nullptr);
    // The program's pre-processing hook: the dialog keyboard interface of the main dialog.
    SetMessageHook([](MSG* message,
                      void* dialog) { return IsDialogMessage(static_cast<HWND>(dialog), message); },
                   Dialog);
  }
  void TearDown() override {
    // The hook is removed before the dialog is destroyed, so no later message is passed to
    // IsDialogMessage with a destroyed handle.
    SetMessageHook(nullptr, nullptr);
    DestroyWindow(Dialog);
    WindowTest::TearDown();
  }

  ProcedureLog Log;
  HWND Dialog = nullptr;
};

TEST_F(MainDialog, caption_ends_with_the_build_name) {
  EXPECT_EQ(GetWindowWidget(Dialog)->windowTitle().toStdString(),
            "BLOKKA v1.0g  Text Re-Formatter  [BWCC Version]");
}

TEST_F(MainDialog, tab_order_is_input_browse_output_ok_exit_about) {
  ExpectTabOrder(Dialog, BWCC_MAIN_TAB_STOPS);
}

TEST_F(MainDialog, frames_keep_a_window_text_they_do_not_show) {
  HWND frame = GetDlgItem(Dialog, IDC_INPUT_FRAME);
  EXPECT_TRUE(SetWindowText(frame, "Input"));
  char text[16];
  // The count returned excludes the terminating null: five for "Input".
  EXPECT_EQ(GetWindowText(frame, text, sizeof text), 5);
  EXPECT_STREQ(text, "Input");
}

TEST_F(MainDialog, typing_into_a_borderless_field_notifies_the_dialog) {
  QWidget* input = WidgetOf(Dialog, IDC_INPUT);
  input->setFocus();
  // Clearing after the focus change keeps only the notifications of the typed key: EN_UPDATE
  // first, then EN_CHANGE, both with the field's id.
  Log.Commands.clear();
  QTest::keyClicks(input, "a");
  EXPECT_EQ(Log.Commands,
            (std::vector<Notification>{{IDC_INPUT, EN_UPDATE}, {IDC_INPUT, EN_CHANGE}}));
  EXPECT_EQ(TextOf(Dialog, IDC_INPUT), "a");
}

// The library styles its own dialogs only: the program's message boxes keep the standard look.
TEST_F(MainDialog, message_box_owned_by_a_library_dialog_keeps_the_standard_look) {
  QWidget* face = GetWindowWidget(Dialog);
  ModalAnswerer answerer;
  // The callback compares the box's Window and Button colours with its own style's standard
  // palette and requires a style object other than the dialog's.
  answerer.Then([face](QWidget* window) {
    QPalette standard = window->style()->standardPalette();
    EXPECT_EQ(window->palette().color(QPalette::Window), standard.color(QPalette::Window));
    EXPECT_EQ(window->palette().color(QPalette::Button), standard.color(QPalette::Button));
    EXPECT_NE(window->style(), face->style());
    // Clicking OK ends the box, so MessageBox returns IDOK.
    ClickMessageBoxButton(window, "OK");
  });
  EXPECT_EQ(MessageBox(Dialog, "Reformatting finished.", "Blokka", MB_OK | MB_ICONINFORMATION),
            IDOK);
}

class FileOpenDialog : public WindowTest {};

TEST_F(FileOpenDialog, name_field_takes_typing_and_cancel_ends_with_its_id) {
  ProcedureLog log;
  ModalAnswerer answerer;
  answerer.Then([](QWidget* window) {
    HWND dialog = FindWindowOfWidget(window);
    QTest::keyClicks(WidgetOf(dialog, ID_FNAME), "notes.txt");
    EXPECT_EQ(TextOf(dialog, ID_FNAME), "notes.txt");
    // RecordingProcedure logs this click and ends the modal run with IDCANCEL.
    QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(BorDialogBox(GetModuleInstance(), MAKEINTRESOURCE(IDD_FILE_OPEN), nullptr,
                         RecordingProcedure, reinterpret_cast<LPARAM>(&log)),
            IDCANCEL);
  // The assertion guards back(), which must not be called on an empty vector.
  ASSERT_FALSE(log.Commands.empty());
  // Typing in the name field logs edit notifications first, so only the last entry is the cancel
  // click.
  EXPECT_EQ(log.Commands.back(), (Notification{IDCANCEL, BN_CLICKED}));
}

}  // namespace
