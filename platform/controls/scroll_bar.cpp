// The built-in class "ScrollBar": a bar that the program sets and reads, painted cheaply enough
// to be set for every line of a run. Keeps nothing beyond its widget.
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

#include "builtin_controls.h"
#include "control_library.h"
#include "win_messages.h"
#include "win_styles.h"

namespace {

// A scroll bar painted as Qt paints one, with the painter clipped to the bar. Without a clip
// Qt's raster engine hands a fill of many short spans (the style's groove is drawn with
// antialiased lines, a span per pixel) to its thread pool and waits for the pool; with one it
// fills them itself, to the same pixels, several times faster.
class ClippedScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Under the mouse Qt's own paint shows the hovered or the pressed part, which only it knows.
    if (underMouse() || isSliderDown()) {
      QScrollBar::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
  }
};

QWidget* MakeScrollBar(const ControlTemplate& control, QWidget* dialog) {
  auto* bar =
      new ClippedScrollBar((control.Style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, dialog);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}

LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* bar = qobject_cast<QScrollBar*>(GetWindowWidget(window));
  if (!bar) return 0;
  switch (message) {
    case SBM_SETPOS: {
      int old = bar->value();
      int position = static_cast<int>(wParam);
      // Repainted only on a change, so that a caller may set the position for every line.
      if (std::clamp(position, bar->minimum(), bar->maximum()) != old) {
        bar->setValue(position);
        if (lParam) bar->repaint();
      }
      return old;
    }
    case SBM_GETPOS:
      return bar->value();
    case SBM_SETRANGE:
      bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = bar->minimum();
      if (lParam) *reinterpret_cast<int*>(lParam) = bar->maximum();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterScrollBarClass() {
  WNDCLASS windowClass = DefaultWindowClass("ScrollBar", ScrollBarProcedure);
  return RegisterControlClass(&windowClass, MakeScrollBar);
}
