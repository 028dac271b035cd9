// The frame control "BorShade": its class, added through the platform's public calls, and a
// widget that paints a box beneath its dialog's controls. Keeps each frame's kind and area.
#include "shade.h"

#include <QPaintEvent>
#include <QWidget>

#include "bevel.h"
#include "control_library.h"

namespace {

constexpr DWORD SHADE_KIND_MASK = 0xF;
constexpr DWORD SHADE_RAISED = 6;

class ShadeWidget : public QWidget {
 public:
  ShadeWidget(QWidget* dialog, bool raised, long area)
      : QWidget(dialog), Raised(raised), Area(area) {}

  const bool Raised;
  const long Area;  // in square dialog units, to stack frames that lie inside one another

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (Raised) {
      DrawRaisedBox(painter, rect());
    } else {
      DrawRecessedBox(painter, rect(), BEVEL_FIELD);
    }
  }
};

// Qt paints later siblings over earlier ones. A frame goes beneath every control, and beneath
// the frames that are smaller than itself, which may lie inside it; its later siblings are
// made after it and so land on top of it in any case.
void StackBeneathControls(ShadeWidget* frame) {
  for (QObject* object : frame->parentWidget()->children()) {
    auto* sibling = qobject_cast<QWidget*>(object);
    if (!sibling || sibling == frame) continue;
    auto* otherFrame = dynamic_cast<ShadeWidget*>(sibling);
    if (!otherFrame || otherFrame->Area <= frame->Area) {
      frame->stackUnder(sibling);
      return;
    }
  }
}

QWidget* MakeShade(const ControlTemplate& control, QWidget* dialog) {
  bool raised = (control.Style & SHADE_KIND_MASK) == SHADE_RAISED;
  auto* frame = new ShadeWidget(dialog, raised, static_cast<long>(control.Cx) * control.Cy);
  StackBeneathControls(frame);
  return frame;
}

}  // namespace

BOOL RegisterShadeClass() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, SHADE_CLASS, &existing)) return TRUE;
  WNDCLASS windowClass = DefaultWindowClass(SHADE_CLASS, DefWindowProc);
  return RegisterControlClass(&windowClass, MakeShade);
}
