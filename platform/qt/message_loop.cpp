// The message loop on Qt's event loop: key events are translated into WM_KEYDOWN and
// WM_SYSCHAR and offered to the current hook. Keeps the hooks, the loop and a pending quit.
#include "message_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <optional>
#include <vector>

#include "win_messages.h"
#include "window.h"

namespace {

struct HookLevel {
  MessageHook Hook = nullptr;
  void* Context = nullptr;
};

HookLevel ApplicationHook;
std::vector<HookLevel> ModalHooks;
// Set by TranslateKey just before the hook is called and cleared right after, so GetKeyState sees
// Shift only while a key message is being offered.
Qt::KeyboardModifiers MessageModifiers;  // of the key message being offered, for GetKeyState
QEventLoop* MainLoop = nullptr;
// A quit asked for while no loop runs is kept here, and the next RunMessageLoop returns its code
// at once instead of starting a loop.
std::optional<int> PendingQuit;

// Only the keys that the dialog keyboard interface acts on become messages.
std::optional<MSG> TranslateKey(HWND target, const QKeyEvent& event) {
  Qt::KeyboardModifiers modifiers = event.modifiers();
  // Control combinations never become messages and go on to the widget untouched.
  if (modifiers & Qt::ControlModifier) return std::nullopt;
  MSG message{target, WM_KEYDOWN, 0, 0};
  switch (event.key()) {
    case Qt::Key_Backtab:
      // Qt reports Shift+Tab as Backtab, which may carry no Shift flag; adding it makes
      // GetKeyState(VK_SHIFT) negative, so the dialog moves backwards.
      modifiers |= Qt::ShiftModifier;
      message.wParam = VK_TAB;
      break;
    case Qt::Key_Tab:
      message.wParam = VK_TAB;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      message.wParam = VK_RETURN;
      break;
    case Qt::Key_Escape:
      message.wParam = VK_ESCAPE;
      break;
    default: {
      int key = event.key();
      bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
      bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
      if (!(modifiers & Qt::AltModifier) || !(letter || digit)) return std::nullopt;
      message.message = WM_SYSCHAR;
      // Alt+F gives Key_F, which is Key_A + 5, so the message carries 'a' + 5 = 'f', matching the
      // lower-cased mnemonics.
      message.wParam =
          static_cast<WPARAM>(letter ? 'a' + (key - Qt::Key_A) : '0' + (key - Qt::Key_0));
      break;
    }
  }
  MessageModifiers = modifiers;
  return message;
}

class KeyTranslator : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // Releases and events for non-widget objects pass through unchanged.
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    HWND target = FindEnclosingWindow(static_cast<QWidget*>(receiver));
    if (!target) return false;
    std::optional<MSG> message = TranslateKey(target, *static_cast<QKeyEvent*>(event));
    if (!message) return false;
    // The innermost modal run's hook wins over the application's; a null hook, as a message box
    // pushes, consumes nothing and the key reaches Qt's widget.
    const HookLevel& level = ModalHooks.empty() ? ApplicationHook : ModalHooks.back();
    BOOL consumed = level.Hook ? level.Hook(&*message, level.Context) : FALSE;
    MessageModifiers = Qt::NoModifier;
    // True stops Qt from delivering the key press to the widget.
    return consumed != FALSE;
  }
};

}  // namespace

void InstallKeyTranslator() {
  static KeyTranslator* translator = nullptr;
  // Runs once per process; called before the QApplication exists, it installs nothing and a later
  // call tries again.
  if (translator || !qApp) return;
  translator = new KeyTranslator;
  // Parented to the application, the translator is deleted along with it.
  translator->setParent(qApp);
  qApp->installEventFilter(translator);
}

void PushModalHook(MessageHook hook, void* context) {
  InstallKeyTranslator();
  ModalHooks.push_back(HookLevel{hook, context});
}

void PopModalHook() {
  if (!ModalHooks.empty()) ModalHooks.pop_back();
}

void SetMessageHook(MessageHook hook, void* context) {
  InstallKeyTranslator();
  ApplicationHook = HookLevel{hook, context};
}

short GetKeyState(int virtualKey) {
  if (virtualKey == static_cast<int>(VK_SHIFT) && (MessageModifiers & Qt::ShiftModifier)) {
    // The high bit as a short is negative, which is what callers test with "< 0".
    return static_cast<short>(0x8000);
  }
  return 0;
}

int RunMessageLoop() {
  int code = 0;
  if (PendingQuit) {
    code = *PendingQuit;
  } else {
    QEventLoop loop;
    MainLoop = &loop;
    code = loop.exec();
    MainLoop = nullptr;
  }
  // Cleared so that the next run waits in a loop again rather than returning the old code.
  PendingQuit.reset();
  // Windows destroyed in the last handler are deleted before the caller tears down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}

void PostQuitMessage(int exitCode) {
  if (MainLoop) {
    // Ends loop.exec() in RunMessageLoop, which returns this code.
    MainLoop->exit(exitCode);
  } else {
    PendingQuit = exitCode;
  }
}
