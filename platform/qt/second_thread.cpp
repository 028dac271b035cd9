// Work on a second thread beside the message loop, and calls posted back to the loop's thread.
// Keeps nothing between runs: the work belongs to its thread, the wait's state to its caller.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <memory>
#include <thread>

#include "own_calls.h"
#include "win_user.h"
#include "window.h"

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    // A hovered control would otherwise change its look under a pointer that cannot act.
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
      return true;
    default:
      return false;
  }
}

// While a run lasts: drops the user's input to every window, and turns a close request for the
// run's window into the end of the wait.
class RunFilter : public QObject {
 public:
  RunFilter(QWidget* window, QEventLoop* loop) : Window(window), Loop(loop) {}
  bool CloseRequested = false;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (IsUserInput(event->type())) return true;
    if (event->type() != QEvent::Close || !Window) return false;
    if (receiver != Window && receiver != Window->windowHandle()) return false;
    // Ignored, so that neither the window system's window nor the dialog goes before the
    // caller has dealt with the run.
    event->ignore();
    CloseRequested = true;
    Loop->exit(1);
    return true;
  }

 private:
  QWidget* Window;
  QEventLoop* Loop;
};

}  // namespace

void PostToWindowThread(std::function<void()> call) {
  QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
}

BOOL RunBesideMessageLoop(HWND window, std::function<void()> work) {
  QWidget* widget = IsWindow(window) && window->Widget ? window->Widget->window() : nullptr;
  QEventLoop loop;
  RunFilter filter(widget, &loop);
  qApp->installEventFilter(&filter);
  // The loop's end is posted, so that it cannot come before the loop runs; once a close has
  // ended the loop, the loop is gone and the thread's last post must not reach it. The thread
  // owns the work: after a close request it runs on while this frame and the caller's function
  // object are gone.
  auto loopAlive = std::make_shared<std::atomic<bool>>(true);
  std::thread worker([work = std::move(work), &loop, loopAlive] {
    work();
    PostToWindowThread([&loop, loopAlive] {
      if (*loopAlive) loop.exit(0);
    });
  });
  loop.exec();
  *loopAlive = false;
  qApp->removeEventFilter(&filter);
  if (filter.CloseRequested) {
    worker.detach();
    return FALSE;
  }
  worker.join();
  return TRUE;
}
