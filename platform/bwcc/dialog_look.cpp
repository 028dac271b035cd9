// The library's look for a dialog: the grey palette, the chiselled face, and a style that draws
// buttons, fields, lists and scroll bars with bevels. Keeps one style, shared by all dialogs.
#include "dialog_look.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QPolygon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

#include "bevel.h"
#include "control_library.h"

namespace {

// BevelStyle proxies Fusion and overrides only how push buttons, line edits, plain frames, focus
// rectangles and scroll bars are drawn and measured. Every other element, and any option of an
// unexpected type, falls through to Fusion.
class BevelStyle : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style it is given, so the base style lives and dies
  // with this one.
  BevelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_PanelButtonCommand: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // A checked toggle button (State_On) is drawn as pressed, just like one that is held down
        // (State_Sunken).
        bool pressed = option->state & (State_Sunken | State_On);
        // When the option is not a button option the cast yields null, and the button is then
        // never drawn as the default.
        bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
        DrawButtonFace(*painter, option->rect, pressed, isDefault);
        return;
      }
      case PE_FrameDefaultButton:
        // The default button's doubled outline is part of its face.
        return;
      case PE_FrameFocusRect:
        DrawFocusDots(*painter, option->rect);
        return;
      case PE_PanelLineEdit: {
        // A field without its own border has no frame here: it sits in a recessed frame.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        QColor fill = option->palette.color(QPalette::Base);
        // A field shown with setFrame(false) has a lineWidth of 0 and gets only a flat fill of the
        // Base colour.
        if (frame && frame->lineWidth > 0) {
          DrawRecessedBox(*painter, option->rect, fill);
        } else {
          painter->fillRect(option->rect, fill);
        }
        return;
      }
      // Both kinds of frame draw two rings, which matches the PM_DefaultFrameWidth of 2 below.
      case PE_FrameLineEdit:
      case PE_Frame:
        DrawRecessedBox(*painter, option->rect, option->palette.color(QPalette::Base));
        return;
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Splitting CE_PushButton into its bevel and its label routes both through this style's
    // overrides instead of Fusion's whole-button drawing.
    switch (element) {
      case CE_PushButton:
        if (!button) break;
        drawControl(CE_PushButtonBevel, option, painter, widget);
        drawControl(CE_PushButtonLabel, option, painter, widget);
        return;
      case CE_PushButtonBevel:
        drawPrimitive(PE_PanelButtonCommand, option, painter, widget);
        return;
      case CE_PushButtonLabel:
        if (!button) break;
        DrawButtonLabel(*painter, *button);
        return;
      default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Only a scroll bar with a slider option is drawn here; anything else goes to Fusion.
    if (control != CC_ScrollBar || !bar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    DrawScrollBar(*painter, *bar, widget);
  }

  // Square arrow buttons at both ends and a square thumb, whatever the bar's thickness.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
      return QProxyStyle::subControlRect(control, option, part, widget);
    }
    bool horizontal = bar->orientation == Qt::Horizontal;
    QRect whole = bar->rect;
    int length = horizontal ? whole.width() : whole.height();
    int thickness = horizontal ? whole.height() : whole.width();
    // Worked example: a horizontal bar 100 by 16 gives button = min(16, 50) = 16, trackLength = 68
    // and thumb = 16. A bar 20 long and 16 thick gives button = 10, trackLength = 0 and thumb = 0.
    int button = std::min(thickness, length / 2);
    int trackLength = std::max(0, length - 2 * button);
    int thumb = std::min(thickness, trackLength);
    int start = 0;
    int extent = 0;
    switch (part) {
      case SC_ScrollBarSubLine:
        extent = button;
        break;
      case SC_ScrollBarAddLine:
        start = length - button;
        extent = button;
        break;
      case SC_ScrollBarGroove:
        start = button;
        extent = trackLength;
        break;
      case SC_ScrollBarSlider:
        // sliderPositionFromValue maps the position into 0..trackLength-thumb, reversed when
        // upsideDown. With range 0..10, position 5 and a span of 52, it gives 26, so the thumb
        // starts at 16 + 26 = 42.
        start = button + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                 trackLength - thumb, bar->upsideDown);
        extent = thumb;
        break;
      case SC_ScrollBarSubPage: {
        // The two page areas are the stretches of track before and after the thumb, so they are
        // derived from the slider's own rectangle.
        QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
        start = button;
        extent = (horizontal ? slider.left() : slider.top()) - button;
        break;
      }
      case SC_ScrollBarAddPage: {
        QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
        start = horizontal ? slider.right() + 1 : slider.bottom() + 1;
        extent = length - button - start;
        break;
      }
      default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    QRect rect =
        horizontal ? QRect(start, 0, extent, thickness) : QRect(0, start, thickness, extent);
    // Parts are computed from the bar's origin, then moved into the widget's coordinates and
    // mirrored for a right-to-left layout.
    return visualRect(bar->direction, whole, rect.translated(whole.topLeft()));
  }

  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override {
    // The push button draws its focus, dotted, this far inside its bevel.
    if (element == SE_PushButtonFocusRect) return option->rect.adjusted(4, 4, -4, -4);
    return QProxyStyle::subElementRect(element, option, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // Both button shifts are 1 to match the label's one-pixel sink in DrawButtonLabel. The default
    // indicator is 0 because the doubled outline is drawn inside the face rectangle rather than
    // around it.
    switch (metric) {
      case PM_DefaultFrameWidth:
        return 2;
      case PM_ButtonShiftHorizontal:
      case PM_ButtonShiftVertical:
        return 1;
      case PM_ButtonDefaultIndicator:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Mnemonics are always underlined, as the dialog keyboard interface always takes them.
    if (hint == SH_UnderlineShortcut) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  static bool IsPressed(const QStyleOption& option) {
    return option.state & (State_Sunken | State_On);
  }

  // The label sinks with the pressed face; a disabled label is etched into the face.
  static void DrawButtonLabel(QPainter& painter, const QStyleOptionButton& button) {
    QRect area = button.rect;
    if (IsPressed(button)) area.translate(1, 1);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    painter.save();
    // The etched look comes from a highlight copy one pixel down and right, then the
    // shadow-coloured text drawn over it at the normal place.
    if (!(button.state & State_Enabled)) {
      painter.setPen(BEVEL_HIGHLIGHT);
      painter.drawText(area.translated(1, 1), flags, button.text);
      painter.setPen(BEVEL_SHADOW);
    } else {
      painter.setPen(button.palette.color(QPalette::ButtonText));
    }
    painter.drawText(area, flags, button.text);
    painter.restore();
  }

  // A scroll bar of raised arrow buttons on a dotted track. The thumb shows only while the
  // bar is enabled, as a disabled bar has no position to show.
  void DrawScrollBar(QPainter& painter, const QStyleOptionSlider& bar,
                     const QWidget* widget) const {
    bool enabled = bar.state & State_Enabled;
    QRect track = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarGroove, widget);
    painter.fillRect(bar.rect, BEVEL_FACE);
    // Dense4Pattern lays a checkerboard of highlight over the face fill beneath it, which gives
    // the dotted track.
    painter.fillRect(track, QBrush(BEVEL_HIGHLIGHT, Qt::Dense4Pattern));
    bool horizontal = bar.orientation == Qt::Horizontal;
    for (SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
      QRect button = subControlRect(CC_ScrollBar, &bar, part, widget);
      // An arrow button shows as pressed only while it is the active sub-control and the bar is
      // sunken; a disabled bar never shows a pressed button.
      bool pressed = enabled && (bar.activeSubControls & part) && (bar.state & State_Sunken);
      if (pressed) {
        DrawRecessedBox(painter, button, BEVEL_FACE);
      } else {
        DrawRaisedBox(painter, button);
      }
      bool towardsEnd = part == SC_ScrollBarAddLine;
      // The arrow moves one pixel with the pressed face, the same way a button label does.
      DrawArrow(painter, pressed ? button.translated(1, 1) : button, horizontal, towardsEnd,
                enabled);
    }
    // When maximum equals minimum there is nothing to scroll, so no thumb is drawn.
    if (enabled && bar.maximum > bar.minimum) {
      DrawRaisedBox(painter, subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget));
    }
  }

  static void DrawArrow(QPainter& painter, const QRect& button, bool horizontal, bool towardsEnd,
                        bool enabled) {
    // The arrow's half-width is a quarter of the button's smaller side, at least 2. For a 16 by 16
    // button this gives size 4 and tip 3; with centre (7,7) and the arrow pointing to the end of a
    // horizontal bar, the triangle is (10,7), (4,3), (4,11).
    int size = std::max(2, std::min(button.width(), button.height()) / 4);
    QPoint centre = button.center();
    int tip = towardsEnd ? size / 2 + 1 : -(size / 2 + 1);
    QPolygon arrow;
    if (horizontal) {
      arrow << QPoint(centre.x() + tip, centre.y()) << QPoint(centre.x() - tip, centre.y() - size)
            << QPoint(centre.x() - tip, centre.y() + size);
    } else {
      arrow << QPoint(centre.x(), centre.y() + tip) << QPoint(centre.x() - size, centre.y() - tip)
            << QPoint(centre.x() + size, centre.y() - tip);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    // A disabled arrow is etched the same way as a disabled label: a highlight copy offset by one
    // pixel, then shadow on top.
    if (!enabled) {
      painter.setBrush(BEVEL_HIGHLIGHT);
      painter.drawPolygon(arrow.translated(1, 1));
    }
    painter.setBrush(enabled ? QColor(Qt::black) : BEVEL_SHADOW);
    painter.drawPolygon(arrow);
    painter.restore();
  }
};

// Paints the dialog's face before its children paint over it.
class FacePainter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the dialog's own paint events are handled. The face is drawn before the dialog's
    // paintEvent runs, and returning false lets that paintEvent and every other event go on as
    // usual.
    if (event->type() == QEvent::Paint && watched == parent()) {
      auto* widget = static_cast<QWidget*>(watched);
      QPainter painter(widget);
      DrawDialogFace(painter, widget->rect());
    }
    return false;
  }
};

// A FacePainter child marks a dialog that already has the look, so calling ApplyDialogLook again
// installs no second filter.
bool HasLook(const QWidget& widget) {
  for (QObject* child : widget.children()) {
    if (dynamic_cast<FacePainter*>(child)) return true;
  }
  return false;
}

// Made on first use, when the application exists; the application deletes it.
QStyle* LookStyle() {
  // QPointer becomes null if the application deletes the style, so a later call builds a fresh one
  // instead of returning a dangling pointer.
  static QPointer<QStyle> style;
  if (!style) {
    style = new BevelStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace

void ApplyDialogLook(HWND dialog) {
  QWidget* widget = GetWindowWidget(dialog);
  // A handle with no widget, or a dialog that already has the look, is left untouched.
  if (!widget || HasLook(*widget)) return;
  QStyle* style = LookStyle();
  widget->setPalette(BevelPalette());
  // The face painter covers the whole rectangle on every paint, so a background fill underneath it
  // would only be painted over.
  widget->setAutoFillBackground(false);
  widget->setStyle(style);
  // A widget's style reaches none of its children by itself.
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setStyle(style);
  // The filter is parented to the dialog, so it is deleted with the dialog, and that parent is
  // what eventFilter compares against.
  widget->installEventFilter(new FacePainter(widget));
}
