// The window tests' fixture, recording dialog and modal answering helper.
// Keeps the scripts of the current answerer until their windows show.
#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "control_library.h"
#include "window_probe.h"

// The code is printed in hex, then std::dec is restored so later output on the stream is decimal
// again.
void PrintTo(const Notification& notification, std::ostream* out) {
  *out << "{" << notification.Id << ", 0x" << std::hex << notification.Code << std::dec << "}";
}

void WindowTest::TearDown() {
  // Widgets queued for deletion are deleted first; otherwise they would still count as open
  // windows and top-level widgets below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CountOpenWindows(), 0) << "a window was not destroyed";
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(widget->isVisible()) << "a window leaked: " << widget->windowTitle().toStdString();
  }
  // Each leak kind is an EXPECT, so one test reports all of them at once.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), 0) << "a top-level widget was not deleted";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor was not restored";
}

ModalAnswerer::ModalAnswerer() {
  // A filter on the application sees the events of every object, so it catches the Show of any
  // window.
  qApp->installEventFilter(this);
}

ModalAnswerer::~ModalAnswerer() {
  qApp->removeEventFilter(this);
  // Scripts left over mean a modal window that was expected never showed.
  EXPECT_EQ(Unused(), 0) << "a modal window that was expected did not show";
}

bool ModalAnswerer::eventFilter(QObject* receiver, QEvent* event) {
  // Only the Show of a top-level window with modality counts; the filter returns false each time,
  // so the event is still delivered.
  if (event->type() != QEvent::Show || !receiver->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(receiver);
  if (!widget->isWindow() || widget->windowModality() == Qt::NonModal) return false;
  if (Scripts.empty()) {
    ADD_FAILURE() << "an unexpected modal window showed: " << widget->windowTitle().toStdString();
    // Closed all the same, so that the test does not hang in its modal run.
    QMetaObject::invokeMethod(
        widget, [widget] { widget->close(); }, Qt::QueuedConnection);
    return false;
  }
  // Scripts are taken in the order Then added them, one per modal window.
  Script script = std::move(Scripts.front());
  Scripts.pop_front();
  ++Answered;
  // The call is queued, so the script runs after the Show has been handled, once the window's
  // modal run processes events. The script is captured by value because its deque entry is already
  // gone.
  QMetaObject::invokeMethod(
      widget, [widget, script] { script(widget); }, Qt::QueuedConnection);
  return false;
}

MessageBoxView ViewMessageBox(QWidget* window) {
  MessageBoxView view;
  // A window that is not a QMessageBox fails the test and yields an empty view.
  auto* box = qobject_cast<QMessageBox*>(window);
  if (!box) {
    ADD_FAILURE() << "not a message box";
    return view;
  }
  view.Caption = box->windowTitle().toStdString();
  view.Text = box->text().toStdString();
  view.Icon = box->icon();
  for (QAbstractButton* button : box->buttons()) {
    // Mnemonic ampersands are removed, so "&Yes" compares as "Yes".
    view.Buttons.push_back(button->text().remove(QLatin1Char('&')).toStdString());
  }
  if (box->defaultButton()) {
    view.DefaultButton = box->defaultButton()->text().remove(QLatin1Char('&')).toStdString();
  }
  return view;
}

void ClickMessageBoxButton(QWidget* window, const std::string& text) {
  auto* box = qobject_cast<QMessageBox*>(window);
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* button : box->buttons()) {
    if (button->text().remove(QLatin1Char('&')).toStdString() == text) {
      button->click();
      return;
    }
  }
  // The box is closed even so, which ends its modal run.
  ADD_FAILURE() << "no button " << text;
  box->close();
}

// IDCANCEL alone goes to HandleExit, which logs and then cancels; the other ids only log and call
// OnNotification.
const TResponseEntry RecordingDialog::Responses[] = {
    BindControl(IDC_INPUT, &RecordingDialog::HandleControl),
    BindControl(IDC_BROWSE, &RecordingDialog::HandleControl),
    BindControl(IDC_OUTPUT, &RecordingDialog::HandleControl),
    BindControl(IDC_ABOUT, &RecordingDialog::HandleControl),
    BindControl(IDOK, &RecordingDialog::HandleControl),
    BindControl(IDCANCEL, &RecordingDialog::HandleExit),
};

std::span<const TResponseEntry> RecordingDialog::ResponseTable() const {
  return {Responses, std::size(Responses)};
}

void RecordingDialog::GetWindowClass(WNDCLASS& windowClass) {
  TDialog::GetWindowClass(windowClass);
  windowClass.hIcon = LoadIcon(GetModule()->hInstance, "Blokka");
}

void RecordingDialog::SetupWindow() {
  TDialog::SetupWindow();
  SetupRan = true;
}

void RecordingDialog::HandleControl(RTMessage message) {
  // The control id comes from the low word and the notification code from the high word. The entry
  // is logged before OnNotification runs because that call may delete this object, and nothing
  // here touches it afterwards.
  Log->push_back({LOWORD(message.WParam), HIWORD(message.WParam)});
  if (OnNotification) OnNotification(*this, message);
}

void RecordingDialog::HandleExit(RTMessage message) {
  Log->push_back({LOWORD(message.WParam), HIWORD(message.WParam)});
  Cancel(message);
}

QWidget* WidgetOf(HWND dialog, int id) {
  return GetWindowWidget(GetDlgItem(dialog, id));
}

int FocusedId() {
  HWND focus = GetFocus();
  return focus ? GetDlgCtrlID(focus) : 0;
}

std::string TextOf(HWND dialog, int id) {
  char text[1024];
  // The buffer's size is passed, so GetDlgItemText stays within the 1024 bytes.
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

std::string ClassNameOf(HWND window) {
  char name[256];
  GetClassName(window, name, sizeof name);
  return name;
}

DWORD StyleOf(HWND window) {
  return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

void MainDialogTest::SetUp() {
  Dialog = new RecordingDialog(nullptr, "Blokka", &Log);
  // If a test deletes the dialog, for example from OnNotification, the destructor clears
  // DialogAlive and TearDown does not delete it a second time.
  Dialog->Alive = &DialogAlive;
  DialogAlive = true;
  ASSERT_TRUE(Dialog->Create());
  Window = Dialog->HWindow;
  ASSERT_TRUE(IsWindowVisible(Window));
  // The window is made active before the events are processed and the focus is set.
  QApplication::setActiveWindow(GetWindowWidget(Window));
  // The window system exposes a shown window through its event queue; painting needs it.
  QCoreApplication::processEvents();
  ASSERT_TRUE(GetWindowWidget(Window)->windowHandle()->isExposed());
  SetFocus(GetDlgItem(Window, IDC_INPUT));
  ASSERT_EQ(FocusedId(), IDC_INPUT);
  // Notifications raised during setup, such as those from setting the focus, are dropped so that
  // tests see only their own.
  Log.clear();
}

void MainDialogTest::TearDown() {
  if (DialogAlive) delete Dialog;
  WindowTest::TearDown();
}

std::vector<int> MainDialogTest::Clicks() const {
  std::vector<int> clicks;
  for (const Notification& notification : Log) {
    // Only BN_CLICKED entries are kept; other notification codes from the same controls are
    // skipped.
    if (notification.Code == BN_CLICKED) clicks.push_back(notification.Id);
  }
  return clicks;
}
