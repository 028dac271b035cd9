// Support for the window tests: a fixture that checks that no window leaked, a dialog that
// records its notifications, a helper that answers modal windows during their modal run, and
// a counter of a widget's paints.
#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "blokka_ids.h"
#include "owl/application.h"
#include "owl/dialog.h"
#include "own_calls.h"
#include "win_kernel.h"
#include "win_messages.h"
#include "win_user.h"

// One WM_COMMAND as a handler saw it.
struct Notification {
  int Id;
  WORD Code;
  bool operator==(const Notification&) const = default;
};
void PrintTo(const Notification& notification, std::ostream* out);

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Checks after each test that every window was destroyed and every modal script was used.
class WindowTest : public testing::Test {
 protected:
  void TearDown() override;
};

// Answers modal windows: each window that is shown modally takes the next script, which runs
// inside its modal run, as soon as the run processes events.
class ModalAnswerer : public QObject {
 public:
  using Script = std::function<void(QWidget* window)>;

  ModalAnswerer();
  ~ModalAnswerer() override;
  void Then(Script script) { Scripts.push_back(std::move(script)); }
  int Unused() const { return static_cast<int>(Scripts.size()); }
  int Answered = 0;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  std::deque<Script> Scripts;
};

// What a message box showed.
struct MessageBoxView {
  std::string Caption;
  std::string Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  std::vector<std::string> Buttons;  // in the box's order, "&" removed
  std::string DefaultButton;
};
MessageBoxView ViewMessageBox(QWidget* window);
// Clicks the button of the box with that text.
void ClickMessageBoxButton(QWidget* window, const std::string& text);

// The application object of a test, with no main window of its own.
class TestApplication : public TApplication {
 public:
  TestApplication() : TApplication("Blokka", GetModuleInstance(), nullptr, Empty, SW_SHOWNORMAL) {}

  static inline char Empty[] = "";
};

// A main dialog like the program's: class "Blokka" with the program's icon, handlers for the
// controls of blokka_ids.h, IDOK and IDCANCEL that log each notification; IDCANCEL cancels.
class RecordingDialog : public TDialog {
 public:
  RecordingDialog(TWindowsObject* parent, LPCSTR templateName, std::vector<Notification>* log)
      : TDialog(parent, templateName), Log(log) {}
  ~RecordingDialog() override {
    if (Alive) *Alive = false;
  }

  LPCSTR GetClassName() override { return "Blokka"; }
  void GetWindowClass(WNDCLASS& windowClass) override;
  std::span<const TResponseEntry> ResponseTable() const override;
  void SetupWindow() override;

  // Runs after the logging, for the notification of control Id; may delete this object.
  std::function<void(RecordingDialog&, RTMessage)> OnNotification;
  bool SetupRan = false;
  bool* Alive = nullptr;  // set to false when the object is deleted

 private:
  void HandleControl(RTMessage message);
  void HandleExit(RTMessage message);

  std::vector<Notification>* Log;
  static const TResponseEntry Responses[];
};

// The widget of a control, for driving it with QTest.
QWidget* WidgetOf(HWND dialog, int id);
// The id of the control that has the focus, or 0.
int FocusedId();
// The text of a control through GetDlgItemText.
std::string TextOf(HWND dialog, int id);
// The class name of a window through GetClassName.
std::string ClassNameOf(HWND window);
// The style of a window through GetWindowLong.
DWORD StyleOf(HWND window);

// A test with the application object and the main dialog "Blokka" created, shown and active,
// its focus on the input field and its log cleared.
class MainDialogTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The notifications that were button clicks, in order.
  std::vector<int> Clicks() const;

  TestApplication App;
  std::vector<Notification> Log;
  RecordingDialog* Dialog = nullptr;
  bool DialogAlive = false;
  HWND Window = nullptr;
};
