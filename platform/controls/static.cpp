// The built-in class "Static": text, with "&" mnemonics underlined, or an icon. Keeps nothing
// beyond its widget; the window text it was given is kept by the default window procedure.
#include <QLabel>
#include <QResizeEvent>

#include "builtin_controls.h"
#include "control_library.h"
#include "win_messages.h"
#include "win_styles.h"
#include "win_user.h"

namespace {

// A static of style SS_PATHELLIPSIS: its whole text is kept, and shown cut to the width it has.
class PathLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void SetPath(const QString& path) {
    setTextFormat(Qt::PlainText);
    Path = path;
    setToolTip(path);
    ShowCut();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    ShowCut();
  }

 private:
  void ShowCut() { setText(fontMetrics().elidedText(Path, Qt::ElideLeft, contentsRect().width())); }

  QString Path;
};

// Static text shows "&x" as an underlined x unless SS_NOPREFIX; "&&" shows one "&".
void ShowStaticText(QLabel* label, DWORD style, const QString& text) {
  QString lines = text;
  lines.remove(QLatin1Char('\r'));
  if (auto* path = dynamic_cast<PathLabel*>(label)) {
    path->SetPath(lines);
    return;
  }
  if (style & SS_NOPREFIX) {
    label->setTextFormat(Qt::PlainText);
    label->setText(lines);
    return;
  }
  QString html;
  bool mnemonic = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QChar c = lines[i];
    if (c == QLatin1Char('&') && i + 1 < lines.size()) {
      QChar next = lines[++i];
      if (next == QLatin1Char('&')) {
        html += QStringLiteral("&amp;");
      } else {
        html += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
        mnemonic = true;
      }
    } else if (c == QLatin1Char('\n')) {
      html += QStringLiteral("<br>");
    } else {
      html += QString(c).toHtmlEscaped();
    }
  }
  label->setTextFormat(mnemonic ? Qt::RichText : Qt::PlainText);
  label->setText(mnemonic ? html
                          : QString(lines).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

QWidget* MakeStatic(const ControlTemplate& control, QWidget* dialog) {
  DWORD kind = control.Style & SS_TYPEMASK;
  bool cutPath = (control.Style & SS_PATHELLIPSIS) && kind != SS_ICON;
  auto* label = cutPath ? new PathLabel(dialog) : new QLabel(dialog);
  if (kind == SS_ICON) {
    if (HICON icon = LoadIcon(nullptr, control.Text.c_str())) label->setPixmap(IconPixmap(icon));
    return label;
  }
  Qt::Alignment horizontal = kind == SS_CENTER  ? Qt::AlignHCenter
                             : kind == SS_RIGHT ? Qt::AlignRight
                                                : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setWordWrap(!cutPath);
  ShowStaticText(label, control.Style, FromAnsi(control.Text.c_str()));
  return label;
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* label = qobject_cast<QLabel*>(GetWindowWidget(window));
  if (!label) return 0;
  if (message == WM_GETDLGCODE) return DLGC_STATIC;
  if (message == WM_SETTEXT) {
    auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    if ((style & SS_TYPEMASK) != SS_ICON) {
      ShowStaticText(label, style, FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
    }
  }
  // The text as set, "&" included, is what WM_GETTEXT answers.
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

BOOL RegisterStaticClass() {
  WNDCLASS windowClass = DefaultWindowClass("Static", StaticProcedure);
  return RegisterControlClass(&windowClass, MakeStatic);
}
