// Roles for template dialogs and message boxes, names of controls taken from their labels, and
// the label relation of list boxes. Keeps the factory it installs, nothing else.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>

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

// Qt's own interface of a list view reports no relations, so a screen reader would find no
// label for a list box. This one is Qt's interface of the list in every other respect (items,
// selection, table), with the labels whose buddy the list is added as its Label relations.
class AccessibleLabelledList : public QAccessibleInterface {
 public:
  AccessibleLabelledList(QListWidget* list, QAccessibleInterface* own)
      : List(list), Own(own), OwnId(QAccessible::uniqueId(own)) {}
  // Qt's cache hands out this interface for the list, so it deletes this one with the list and
  // would keep Qt's own to the end. Qt's may be gone already when the cache deleted it first.
  ~AccessibleLabelledList() override {
    if (QAccessible::accessibleInterface(OwnId) == Own)
      QAccessible::deleteAccessibleInterface(OwnId);
  }
  AccessibleLabelledList(const AccessibleLabelledList&) = delete;
  AccessibleLabelledList& operator=(const AccessibleLabelledList&) = delete;

  bool isValid() const override { return Own->isValid(); }
  QObject* object() const override { return Own->object(); }
  QWindow* window() const override { return Own->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto result = Own->relations(match);
    if (!(match & QAccessible::Label) || !List || !List->parentWidget()) return result;
    for (auto* label : List->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (label->buddy() != List) continue;
      if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label)) {
        result.append({accessible, QAccessible::Label});
      }
    }
    return result;
  }
  QAccessibleInterface* focusChild() const override { return Own->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return Own->childAt(x, y); }
  QAccessibleInterface* parent() const override { return Own->parent(); }
  QAccessibleInterface* child(int index) const override { return Own->child(index); }
  int childCount() const override { return Own->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return Own->indexOfChild(child);
  }
  QString text(QAccessible::Text kind) const override { return Own->text(kind); }
  void setText(QAccessible::Text kind, const QString& text) override { Own->setText(kind, text); }
  QRect rect() const override { return Own->rect(); }
  QAccessible::Role role() const override { return Own->role(); }
  QAccessible::State state() const override { return Own->state(); }
  QColor foregroundColor() const override { return Own->foregroundColor(); }
  QColor backgroundColor() const override { return Own->backgroundColor(); }
  void virtual_hook(int id, void* data) override { Own->virtual_hook(id, data); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return Own->interface_cast(type);
  }

 private:
  QPointer<QListWidget> List;
  // Qt's interface of the list, in Qt's cache under its own id; this one, made after it for the
  // same list, is the one that the cache gives out.
  QAccessibleInterface* Own;
  QAccessible::Id OwnId;
};

// True while Qt's own interface of a list box is being made.
bool MakingOwnListInterface = false;

QAccessibleInterface* MakeAccessibleList(QListWidget* list) {
  MakingOwnListInterface = true;
  QAccessibleInterface* own = QAccessible::queryAccessibleInterface(list);
  MakingOwnListInterface = false;
  return own ? new AccessibleLabelledList(list, own) : nullptr;
}

QAccessibleInterface* MakeAccessibleWindow(const QString& className, QObject* object) {
  if (className == QLatin1String("QMessageBox")) {
    return new AccessibleMessageBox(static_cast<QMessageBox*>(object));
  }
  if (className == QLatin1String("QListWidget") && !MakingOwnListInterface) {
    return MakeAccessibleList(static_cast<QListWidget*>(object));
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
