// Dropped files as WM_DROPFILES: each window that accepts them watches its widgets for drops
// of regular files. Keeps the paths of a drop until its message is handled.
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win_messages.h"
#include "win_shell.h"
#include "win_user.h"
#include "window.h"

struct HDROP__ {
  std::vector<std::string> Files;
};

namespace {

// The regular files among the dropped, as the bytes of their paths. A folder or a device is
// nothing a window opens as a file, and a remote address is no file at all.
std::vector<std::string> RegularFiles(const QMimeData* data) {
  std::vector<std::string> files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    if (QFileInfo(path).isFile()) files.push_back(QFile::encodeName(path).toStdString());
  }
  return files;
}

// Watches the window's widget and every widget in it, so that an edit field does not take the
// drop as text.
class DropWatcher : public QObject {
 public:
  explicit DropWatcher(HWND window) : QObject(window->Widget), Window(window) {
    window->Widget->setAcceptDrops(true);
    window->Widget->installEventFilter(this);
    for (QWidget* child : window->Widget->findChildren<QWidget*>()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: {
        // Dragged text still goes to the fields; a drag of addresses is the window's, taken
        // only when it brings a file.
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasUrls()) return false;
        std::vector<std::string> files = RegularFiles(drop->mimeData());
        // A move would let the sender delete or hide its file once the drop is over, and the
        // window only reads the name: a drop is a copy, whatever the sender proposes, and a
        // sender that cannot copy finds no taker.
        if (files.empty() || !(drop->possibleActions() & Qt::CopyAction)) {
          drop->ignore();
          return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop) Post(std::move(files));
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // Handled once the drop is over, so that the file manager is not kept waiting on it.
  void Post(std::vector<std::string> files) {
    QPointer<HWND__> window(Window);
    QMetaObject::invokeMethod(
        this,
        [window, files = std::move(files)] {
          if (!window || !IsWindow(window)) return;
          HDROP__ drop{files};
          SendMessage(window, WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
        },
        Qt::QueuedConnection);
  }

  HWND Window;
};

DropWatcher* FindWatcher(HWND window) {
  for (QObject* child : window->Widget->children()) {
    if (auto* watcher = dynamic_cast<DropWatcher*>(child)) return watcher;
  }
  return nullptr;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  if (!IsWindow(window) || !window->Widget) return;
  DropWatcher* watcher = FindWatcher(window);
  if (accept && !watcher) new DropWatcher(window);
  if (!accept && watcher) {
    delete watcher;
    window->Widget->setAcceptDrops(false);
  }
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  if (!drop) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(drop->Files.size());
  if (index >= drop->Files.size()) return 0;
  const std::string& path = drop->Files[index];
  if (!buffer) return static_cast<UINT>(path.size());
  if (size == 0) return 0;
  std::size_t count = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(buffer, path.data(), count);
  buffer[count] = '\0';
  return static_cast<UINT>(count);
}
