// The frame control "BorShade": a widget that paints a recessed or raised box and stacks
// itself beneath the controls of its dialog. Keeps each frame's kind and template area.
#include "shade.h"

#include <QPaintEvent>
#include <QWidget>

#include "bevel.h"
#include "qt/control_factory.h"
#include "qt/window.h"
#include "win_messages.h"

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

LRESULT ShadeProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      frame->Text = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyAnsi(frame->Text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return frame->Text.size();
    default:
      return 0;
  }
}

void RegisterShadeFactory() {
  RegisterControlFactory(SHADE_CLASS, MakeShade);
}
