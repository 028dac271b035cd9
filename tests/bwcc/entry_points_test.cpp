// Tests of the library's four entry points: registration, the modal and modeless dialog
// calls with their failure values, and the default processing of its dialog procedure.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bwcc.h"
#include "bwcc_test_support.h"
#include "control_library.h"
#include "window_class.h"
#include "window_probe.h"

namespace {

class EntryPoints : public WindowTest {};

// Registering twice must succeed both times; afterwards "bordlg" has the library's procedure and
// at least DLGWINDOWEXTRA extra bytes, and "BorShade" has a procedure and a class factory found
// under the upper-case name.
TEST_F(EntryPoints, register_may_be_called_more_than_once_and_provides_both_classes) {
  EXPECT_TRUE(BorRegister());
  EXPECT_TRUE(BorRegister());
  WNDCLASS dialogClass;
  ASSERT_TRUE(GetClassInfo(nullptr, "bordlg", &dialogClass));
  EXPECT_EQ(dialogClass.lpfnWndProc, &BorDefDialogProc);
  EXPECT_GE(dialogClass.cbWndExtra, DLGWINDOWEXTRA);
  WNDCLASS frameClass;
  ASSERT_TRUE(GetClassInfo(nullptr, "BorShade", &frameClass));
  EXPECT_NE(frameClass.lpfnWndProc, nullptr);
  EXPECT_NE(GetClassFactory("BORSHADE"), nullptr);
}

// A template that the module lacks, named by string or by number.
struct MissingTemplate {
  const char* Name;
  LPCSTR Template;
};

void PrintTo(const MissingTemplate& row, std::ostream* out) {
  *out << row.Name;
}

class MissingTemplates : public WindowTest, public testing::WithParamInterface<MissingTemplate> {};

// -1 is the modal call's failure value; a zero InitDialogs count shows that no WM_INITDIALOG
// reached the procedure.
TEST_P(MissingTemplates, dialog_box_returns_minus_one) {
  ProcedureLog log;
  EXPECT_EQ(BorDialogBox(GetModuleInstance(), GetParam().Template, nullptr, RecordingProcedure,
                         reinterpret_cast<LPARAM>(&log)),
            -1);
  EXPECT_EQ(log.InitDialogs, 0);
}

TEST_P(MissingTemplates, create_dialog_returns_null) {
  ProcedureLog log;
  EXPECT_EQ(BorCreateDialog(GetModuleInstance(), GetParam().Template, nullptr, RecordingProcedure,
                            reinterpret_cast<LPARAM>(&log)),
            nullptr);
  EXPECT_EQ(log.InitDialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, MissingTemplates,
                         testing::Values(MissingTemplate{"unknown_name", "NO_SUCH_DIALOG"},
                                         MissingTemplate{"unknown_number", MAKEINTRESOURCE(999)}),
                         [](const testing::TestParamInfo<MissingTemplate>& row) {
                           return row.param.Name;
                         });

// How the helper ends the About box during its modal run.
struct Ending {
  const char* Name;
  // Called by the answerer with the modal window once it appears.
  void (*End)(QWidget* window);
  int Expected;
  // The exact commands RecordingProcedure must have logged, in order.
  std::vector<Notification> Commands;
};

void PrintTo(const Ending& row, std::ostream* out) {
  *out << row.Name;
}

class ModalEndings : public WindowTest, public testing::WithParamInterface<Ending> {};

TEST_P(ModalEndings, dialog_box_returns_the_end_value) {
  ProcedureLog log;
  ModalAnswerer answerer;
  answerer.Then(GetParam().End);
  int result = BorDialogBox(GetModuleInstance(), "ABOUT_BLOKKA", nullptr, RecordingProcedure,
                            reinterpret_cast<LPARAM>(&log));
  EXPECT_EQ(result, GetParam().Expected);
  // The answerer must have answered exactly once, and the procedure must have seen one
  // WM_INITDIALOG carrying the log's own address.
  EXPECT_EQ(answerer.Answered, 1);
  EXPECT_EQ(log.InitDialogs, 1);
  EXPECT_EQ(log.InitParam, reinterpret_cast<LPARAM>(&log)) << "the initial parameter passes on";
  EXPECT_EQ(log.Commands, GetParam().Commands);
}

// Enter clicks the default OK button; Escape yields an IDCANCEL click though the box has no cancel
// button, and RecordingProcedure ends the run with it; a direct EndDialog sends no command, so the
// log stays empty and its own value comes back.
INSTANTIATE_TEST_SUITE_P(
    AboutBox, ModalEndings,
    testing::Values(Ending{"ok_clicked_with_the_mouse",
                           [](QWidget* window) {
                             QTest::mouseClick(WidgetOf(FindWindowOfWidget(window), IDOK),
                                               Qt::LeftButton);
                           },
                           IDOK,
                           {{IDOK, BN_CLICKED}}},
                    Ending{"enter_on_the_default_button",
                           [](QWidget* window) { QTest::keyClick(window, Qt::Key_Return); },
                           IDOK,
                           {{IDOK, BN_CLICKED}}},
                    Ending{"escape_without_a_cancel_button",
                           [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); },
                           IDCANCEL,
                           {{IDCANCEL, BN_CLICKED}}},
                    Ending{"end_dialog_with_its_own_value",
                           [](QWidget* window) { EndDialog(FindWindowOfWidget(window), 4711); },
                           4711,
                           {}}),
    [](const testing::TestParamInfo<Ending>& row) { return row.param.Name; });

TEST_F(EntryPoints, create_dialog_passes_its_parameter_and_shows_the_dialog) {
  ProcedureLog log;
  HWND dialog = CreateMainDialog(log);
  ASSERT_NE(dialog, nullptr);
  // CreateMainDialog must deliver exactly one WM_INITDIALOG, with the log's address as its lParam.
  EXPECT_EQ(log.InitDialogs, 1);
  EXPECT_EQ(log.InitParam, reinterpret_cast<LPARAM>(&log));
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the template has WS_VISIBLE";
  DestroyWindow(dialog);
}

TEST_F(EntryPoints, dialog_procedure_gives_the_default_dialog_processing) {
  ProcedureLog log;
  HWND dialog = CreateMainDialog(log);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ProcedureOf(dialog), &BorDefDialogProc);

  // The caption set through the handle must show as the widget's title and read back with its
  // length, seven.
  SetWindowText(dialog, "Renamed");
  EXPECT_EQ(GetWindowWidget(dialog)->windowTitle(), "Renamed");
  char caption[32];
  EXPECT_EQ(GetWindowText(dialog, caption, sizeof caption), 7);
  EXPECT_STREQ(caption, "Renamed");

  // Closing from the frame is the cancel command; a modeless dialog stays until its
  // procedure destroys it.
  log.Commands.clear();
  GetWindowWidget(dialog)->close();
  EXPECT_EQ(log.Commands, (std::vector<Notification>{{IDCANCEL, BN_CLICKED}}));
  // RecordingProcedure calls EndDialog only in a modal run, which is why the window must still
  // exist here.
  EXPECT_TRUE(IsWindow(dialog));

  // Control notifications reach the dialog procedure through the library's procedure.
  log.Commands.clear();
  // Setting the text from code raises the same EN_UPDATE then EN_CHANGE pair as typing does.
  SetDlgItemText(dialog, IDC_INPUT, "README.TXT");
  EXPECT_EQ(log.Commands,
            (std::vector<Notification>{{IDC_INPUT, EN_UPDATE}, {IDC_INPUT, EN_CHANGE}}));
  DestroyWindow(dialog);
}

TEST_F(EntryPoints, dialog_procedure_styles_a_dialog_only_once) {
  ProcedureLog log;
  HWND dialog = CreateMainDialog(log);
  ASSERT_NE(dialog, nullptr);
  int children = static_cast<int>(GetWindowWidget(dialog)->children().size());
  // WM_INITDIALOG is sent again with the same log: an unchanged child count shows the styling step
  // added no widgets a second time, while the count of two shows the message still reached
  // RecordingProcedure.
  BorDefDialogProc(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&log));
  EXPECT_EQ(GetWindowWidget(dialog)->children().size(), children);
  EXPECT_EQ(log.InitDialogs, 2) << "the dialog procedure still sees the message";
  DestroyWindow(dialog);
}

}  // namespace
