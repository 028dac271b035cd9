// Roles for template dialogs and message boxes, and names of controls taken from their labels.
// Keeps the factory it installs, nothing else.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>

#include "win_styles.h"

namespace {

// A message box reads as an alert: its caption as the name, its text as the description.
class AccessibleMessageBox : public QAccessibleWidget {
 public:
  explicit AccessibleMessageBox(QMessageBox* box)
      : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text kind) const override {
    auto* box = static_cast<QMessageBox*>(widget());
    if (kind == QAccessible::Name) return box->windowTitle();
    if (kind == QAccessible::Description) return box->text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* MakeAccessibleWindow(const QString& className, QObject* object) {
  if (className == QLatin1String("QMessageBox")) {
    return new AccessibleMessageBox(static_cast<QMessageBox*>(object));
  }
  // A template dialog is a plain top-level widget, which Qt would report as a bare window.
  auto* widget = qobject_cast<QWidget*>(object);
  if (className == QLatin1String("QWidget") && widget && widget->isWindow() &&
      widget->property(TEMPLATE_DIALOG_PROPERTY).toBool()) {
    return new QAccessibleWidget(widget, QAccessible::Dialog);
  }
  return nullptr;
}

bool IsTextLabel(HWND control) {
  return control->ClassName == "Static" && (control->Style & SS_TYPEMASK) != SS_ICON &&
         !(control->Style & SS_NOPREFIX);
}

// The text a label shows: "&x" shows x, "&&" shows "&".
QString ShownText(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeAccessibleWindow);
    return true;
  }();
  (void)installed;
}

void NameControlsByTheirLabels(HWND dialog) {
  HWND label = nullptr;
  for (HWND control : dialog->Children) {
    if (IsTextLabel(control)) {
      label = control;
      continue;
    }
    bool showsNoText = control->ClassName == "Edit" || control->ClassName == "ListBox" ||
                       control->ClassName == "ScrollBar";
    if (showsNoText && label) {
      control->Widget->setAccessibleName(ShownText(label->Text));
      // A buddy with an "&" in its text would take that letter as a shortcut of its own,
      // beside the dialog's mnemonics; shown mnemonics are underlined markup, without "&".
      auto* labelWidget = qobject_cast<QLabel*>(label->Widget);
      if (labelWidget && !labelWidget->text().contains(QLatin1Char('&'))) {
        labelWidget->setBuddy(control->Widget);
      }
    } else if (showsNoText) {
      control->Widget->setAccessibleName(ShownText(control->Text));
    }
    // A frame drawn around a control (no text, no tab stop) may stand between it and its label.
    bool frame = !showsNoText && control->Text.isEmpty() && !(control->Style & WS_TABSTOP);
    if (!frame) label = nullptr;
  }
}
