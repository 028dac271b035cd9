// Tests of modal runs and of the application's run: ExecDialog with the parent disabled and
// the object deleted, the ways a dialog ends, creation failures, and Run's status.
#include <QApplication>
#include <QTest>

#include "control_library.h"
#include "owl/module.h"
#include "window_test_support.h"

namespace {

// A plain dialog that reports its deletion.
class TrackedDialog : public TDialog {
 public:
  // Sets the flag on construction and clears it in the destructor, so a test can tell after
  // ExecDialog whether the object was deleted. The bool must outlive the dialog.
  TrackedDialog(TWindowsObject* parent, LPCSTR name, bool* alive)
      : TDialog(parent, name), Alive(alive) {
    *Alive = true;
  }
  ~TrackedDialog() override { *Alive = false; }

 private:
  // Not owned; it points at a local variable of the test.
  bool* Alive;
};

// The four ways the About box is ended. The table maps each to the result ExecDialog must return:
// OK and Enter give IDOK, Escape and a close from the frame give IDCANCEL.
enum class Ending { ClickOk, PressEnter, PressEscape, CloseFromFrame };

struct EndingRow {
  const char* Name;
  Ending How;
  int Result;
};

class AboutBoxEnds : public MainDialogTest, public testing::WithParamInterface<EndingRow> {};

TEST_P(AboutBoxEnds, with_its_result_and_the_main_window_enabled_again) {
  bool aboutAlive = false;
  BOOL mainEnabledDuringRun = TRUE;
  bool aboutWasModalChild = false;
  std::vector<int> mainClicksDuringRun;
  ModalAnswerer answerer;
  // Runs inside ExecDialog's modal run, with the About box as the window it is given.
  answerer.Then([&](QWidget* window) {
    // Maps the Qt widget back to its HWND, so its parent and controls can be checked through the
    // window calls.
    HWND about = FindWindowOfWidget(window);
    ASSERT_NE(about, nullptr);
    mainEnabledDuringRun = IsWindowEnabled(Window);
    // The box must have the main dialog's window as its parent; that is the window disabled during
    // the run.
    aboutWasModalChild = GetParent(about) == Window;
    // The main window takes no input meanwhile: a click on its button does nothing.
    QTest::mouseClick(WidgetOf(Window, IDC_ABOUT), Qt::LeftButton);
    // Read right after the click and before the box ends, so only clicks made during the run are
    // counted.
    mainClicksDuringRun = Clicks();
    switch (GetParam().How) {
      case Ending::ClickOk:
        QTest::mouseClick(WidgetOf(about, IDOK), Qt::LeftButton);
        break;
      case Ending::PressEnter:
        QTest::keyClick(window, Qt::Key_Return);
        break;
      case Ending::PressEscape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
      case Ending::CloseFromFrame:
        window->close();
        break;
    }
  });
  // ExecDialog takes the new object and the test keeps no pointer to it. Its deletion is seen only
  // through aboutAlive.
  int result = App.ExecDialog(new TrackedDialog(Dialog, "ABOUT_BLOKKA", &aboutAlive));
  EXPECT_EQ(result, GetParam().Result);
  EXPECT_FALSE(mainEnabledDuringRun);
  EXPECT_TRUE(aboutWasModalChild);
  EXPECT_TRUE(mainClicksDuringRun.empty());
  EXPECT_FALSE(aboutAlive) << "the modal run deletes the object";
  EXPECT_TRUE(IsWindowEnabled(Window));
  // The main dialog object outlives the modal run of its child.
  EXPECT_TRUE(DialogAlive);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxEnds,
    testing::Values(EndingRow{"ok_button", Ending::ClickOk, IDOK},
                    EndingRow{"enter_is_the_default_button", Ending::PressEnter, IDOK},
                    EndingRow{"escape_cancels", Ending::PressEscape, IDCANCEL},
                    EndingRow{"close_from_the_frame_cancels", Ending::CloseFromFrame, IDCANCEL}),
    [](const testing::TestParamInfo<EndingRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(MainDialogTest, focus_returns_to_the_main_window_after_the_run) {
  // Focus starts on the About button, so the check shows that focus returns to that same control
  // and not merely to the window.
  SetFocus(GetDlgItem(Window, IDC_ABOUT));
  ModalAnswerer answerer;
  answerer.Then([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
  App.ExecDialog(new TDialog(Dialog, "ABOUT_BLOKKA"));
  QCoreApplication::processEvents();  // the activation of the main window
  EXPECT_EQ(FocusedId(), IDC_ABOUT);
}

TEST_F(MainDialogTest, each_about_run_makes_a_fresh_box) {
  std::vector<HWND> boxes;
  ModalAnswerer answerer;
  // One callback is given for each of the two runs before either run starts. A count of 2 in boxes
  // then shows that each run was answered.
  for (int i = 0; i < 2; ++i) {
    answerer.Then([&](QWidget* window) {
      boxes.push_back(FindWindowOfWidget(window));
      QTest::keyClick(window, Qt::Key_Escape);
    });
  }
  App.ExecDialog(new TDialog(Dialog, "ABOUT_BLOKKA"));
  App.ExecDialog(new TDialog(Dialog, "ABOUT_BLOKKA"));
  ASSERT_EQ(boxes.size(), 2u);
  // Neither handle remains a window after its run, so each run both made and destroyed its own
  // box.
  EXPECT_FALSE(IsWindow(boxes[0]));
  EXPECT_FALSE(IsWindow(boxes[1]));
}

// No template has this name, so creating the window fails, and ExecDialog shows an error box
// before returning.
TEST_F(MainDialogTest, dialog_that_cannot_be_created_reports_and_returns_negative) {
  MessageBoxView seen;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    seen = ViewMessageBox(box);
    // Yes is clicked, yet the result checked below is still the negative error code.
    ClickMessageBoxButton(box, "Yes");
  });
  bool alive = false;
  int result = App.ExecDialog(new TrackedDialog(Dialog, "NO_SUCH_TEMPLATE", &alive));
  EXPECT_EQ(result, EM_INVALIDWINDOW);
  EXPECT_LT(result, 0);
  // The object is deleted even though its window was never made.
  EXPECT_FALSE(alive);
  EXPECT_EQ(seen.Caption, "Blokka");
  EXPECT_EQ(seen.Text, "Error received: error code = -5\nOK to proceed ?");
  EXPECT_EQ(seen.Buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_TRUE(IsWindowEnabled(Window));
}

TEST_F(MainDialogTest, unfit_dialog_returns_cancel) {
  ModalAnswerer answerer;
  answerer.Then([](QWidget* box) { ClickMessageBoxButton(box, "No"); });
  bool alive = false;
  auto* dialog = new TrackedDialog(Dialog, "ABOUT_BLOKKA", &alive);
  // A negative Status is set before the call. The callback answers No to any box that appears, and
  // ExecDialog must still return IDCANCEL and delete the object.
  dialog->Status = -6;
  EXPECT_EQ(App.ExecDialog(dialog), IDCANCEL);
  EXPECT_FALSE(alive);
  // A null pointer is accepted and also gives IDCANCEL.
  EXPECT_EQ(App.ExecDialog(nullptr), IDCANCEL);
}

// An application whose main-window hook makes a recording main dialog from templateName.
class RunApplication : public TestApplication {
 public:
  // Only the pointer is stored; the string literals passed in last for the whole program.
  explicit RunApplication(const char* templateName) : TemplateName(templateName) {}
  // The hook makes the main dialog and links its Alive pointer to DialogAlive. After Run, a false
  // value there shows the dialog was deleted.
  void InitMainWindow() override {
    auto* dialog = new RecordingDialog(nullptr, TemplateName, &Log);
    dialog->Alive = &DialogAlive;
    DialogAlive = true;
    MainWindow = dialog;
  }

  // Template name given to the main dialog; it may name no template at all.
  const char* TemplateName;
  // Notifications recorded by the main dialog, in the order they arrived.
  std::vector<Notification> Log;
  bool DialogAlive = false;
};

// The four ways the main window is closed. The test requires each one to end with an IDCANCEL
// click in the log.
enum class Shutdown { ExitButton, EscapeKey, AltX, CloseFromFrame };

struct ShutdownRow {
  const char* Name;
  Shutdown How;
};

class ApplicationRun : public WindowTest, public testing::WithParamInterface<ShutdownRow> {};

TEST_P(ApplicationRun, returns_zero_after_the_main_window_is_destroyed) {
  RunApplication application("Blokka");
  bool setupRanBeforeLoop = false;
  // Posted with a queued connection, so the lambda runs only once Run's event loop is processing
  // events, by which time the main window already exists.
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        // A failed ASSERT here returns from the lambda only, not from the test.
        ASSERT_NE(application.MainWindow, nullptr);
        HWND window = application.MainWindow->HWindow;
        // SetupRan is read before anything closes the dialog, to show that setup happened before
        // the loop ran this lambda.
        setupRanBeforeLoop = static_cast<RecordingDialog*>(application.MainWindow)->SetupRan;
        // The window is made active and the input field focused, so the key clicks below go to the
        // focus widget.
        QApplication::setActiveWindow(GetWindowWidget(window));
        SetFocus(GetDlgItem(window, IDC_INPUT));
        switch (GetParam().How) {
          case Shutdown::ExitButton:
            QTest::mouseClick(WidgetOf(window, IDCANCEL), Qt::LeftButton);
            break;
          case Shutdown::EscapeKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
          case Shutdown::AltX:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
            break;
          case Shutdown::CloseFromFrame:
            GetWindowWidget(window)->close();
            break;
        }
      },
      Qt::QueuedConnection);
  // Run returns only after the main window is destroyed by one of the ways above, and it must then
  // return 0.
  EXPECT_EQ(application.Run(), 0);
  EXPECT_EQ(application.Status, 0);
  EXPECT_TRUE(setupRanBeforeLoop);
  // Run clears MainWindow once the main window is gone.
  EXPECT_EQ(application.MainWindow, nullptr);
  EXPECT_FALSE(application.DialogAlive);
  ASSERT_FALSE(application.Log.empty());
  // Whether the window is closed by button, key or frame, the last notification is a BN_CLICKED
  // from IDCANCEL.
  EXPECT_EQ(application.Log.back(), (Notification{IDCANCEL, BN_CLICKED}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ways, ApplicationRun,
    testing::Values(ShutdownRow{"exit_button", Shutdown::ExitButton},
                    ShutdownRow{"escape_key", Shutdown::EscapeKey},
                    ShutdownRow{"alt_x", Shutdown::AltX},
                    ShutdownRow{"close_from_the_frame", Shutdown::CloseFromFrame}),
    [](const testing::TestParamInfo<ShutdownRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(WindowTest, run_without_a_main_window_reports_and_returns_negative) {
  // The main dialog cannot be made from this name, so Run reports an error in a box and returns a
  // negative code.
  RunApplication application("NO_SUCH_TEMPLATE");
  MessageBoxView seen;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    seen = ViewMessageBox(box);
    ClickMessageBoxButton(box, "No");
  });
  EXPECT_EQ(application.Run(), EM_INVALIDMAINWINDOW);
  EXPECT_EQ(seen.Caption, "Blokka");
  EXPECT_EQ(seen.Text, "Error received: error code = -5\nOK to proceed ?");
  // The dialog object made by the hook no longer exists after the failed run.
  EXPECT_FALSE(application.DialogAlive);
}

}  // namespace
