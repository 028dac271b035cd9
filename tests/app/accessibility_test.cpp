// Tests of what a screen reader learns through Qt's accessibility: each control's name and
// role, the label that names a field, the dialogs' and boxes' roles.
#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "app_test_support.h"
#include "control_library.h"
#include "owl/file_dialog_ids.h"
#include "win_user.h"

namespace {

// One control expected in a dialog, found by its id.
struct ControlRow {
  int Id;
  const char* Name;
  QAccessible::Role Role;
  bool Labelled;  // named by the static text before it, which Qt reports as its label
};

// What Read found for one widget; it is compared whole with the expectation, so a mismatch prints
// every field through PrintTo.
struct Seen {
  std::string Name;
  QAccessible::Role Role = QAccessible::NoRole;
  bool Labelled = false;
  bool operator==(const Seen&) const = default;
};

// The role is printed in hex, and "labelled" is added only when Labelled is set.
void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "\"" << seen.Name << "\" role 0x" << std::hex << seen.Role << std::dec
       << (seen.Labelled ? " labelled" : "");
}

Seen Read(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  // A widget with no accessible interface reads as a Seen named "no interface", which matches no
  // row, so the test fails instead of dereferencing null.
  if (!accessible) return {"no interface"};
  Seen seen{accessible->text(QAccessible::Name).toStdString(), accessible->role()};
  // Labelled becomes true only when some label relation points to a QLabel whose buddy is this
  // very widget; any other relation leaves it false.
  for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
    auto* label = qobject_cast<QLabel*>(other->object());
    seen.Labelled = seen.Labelled || (label && label->buddy() == widget);
  }
  return seen;
}

// Each control of a window against its row; the window itself as a dialog of that caption.
void ExpectControls(QWidget* window, const char* caption, const std::vector<ControlRow>& rows) {
  // The window itself must read as an unlabelled Dialog whose name is its caption.
  EXPECT_EQ(Read(window), (Seen{caption, QAccessible::Dialog, false})) << caption;
  HWND dialog = FindWindowOfWidget(window);
  for (const ControlRow& row : rows) {
    // Each control is reached from its dialog id, through its window handle, to its widget.
    EXPECT_EQ(Read(GetWindowWidget(GetDlgItem(dialog, row.Id))),
              (Seen{row.Name, row.Role, row.Labelled}))
        << caption << ", control " << row.Id;
  }
}

TEST_F(BlokkaTest, main_window_controls_read_with_their_labels_names_and_roles) {
  Start(At("notes.txt"));
  ExpectControls(GetWindowWidget(Window), EXPECTED_MAIN_CAPTION,
                 {{IDC_INPUT, "INPUT  File:", QAccessible::EditableText, true},
                  {IDC_OUTPUT, "OUTPUT File:", QAccessible::EditableText, true},
                  {IDC_BROWSE, "Browse", QAccessible::Button, false},
                  {IDOK, "Ok", QAccessible::Button, false},
                  {IDC_ABOUT, "About", QAccessible::Button, false},
                  {IDCANCEL, "Exit", QAccessible::Button, false},
                  {IDC_PROGRESS, "Work", QAccessible::ScrollBar, false}});
}

TEST_F(BlokkaTest, progress_bar_reads_its_value) {
  Start(At("notes.txt"));
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(WidgetOf(Window, IDC_PROGRESS));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->valueInterface(), nullptr);
  // A position set through the window API must appear as the accessible current value, here 37.
  SetScrollPos(GetDlgItem(Window, IDC_PROGRESS), SB_CTL, 37, TRUE);
  EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 37);
}

TEST_F(BlokkaTest, about_box_and_file_dialog_read_as_dialogs_with_named_controls) {
  Start(At("notes.txt"));
  ModalAnswerer answerer;
  // The answers are queued in the order of the clicks below: first the About box, then the file
  // dialog.
  answerer.Then([&](QWidget* box) {
    ExpectControls(box, "HELP for Blokka", {{IDOK, "OK", QAccessible::Button, false}});
    QTest::keyClick(box, Qt::Key_Escape);
  });
  answerer.Then([&](QWidget* box) {
    ExpectControls(box, "Input File",
                   {{ID_FNAME, "Filename:", QAccessible::EditableText, true},
                    {ID_FLIST, "Files:", QAccessible::List, true},
                    {ID_DLIST, "Directories:", QAccessible::List, true},
                    {IDOK, "OK", QAccessible::Button, false},
                    {IDCANCEL, "Cancel", QAccessible::Button, false}});
    // Behind its label relation a list keeps Qt's items and table, and its items their list.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(
        GetWindowWidget(GetDlgItem(FindWindowOfWidget(box), ID_DLIST)));
    EXPECT_NE(list->tableInterface(), nullptr);
    // An empty list gives "no item" instead of a null dereference; the first entry expected in the
    // directory list is "..".
    QAccessibleInterface* first = list->childCount() > 0 ? list->child(0) : nullptr;
    EXPECT_EQ(first ? first->text(QAccessible::Name).toStdString() : "no item", "..");
    // The item's parent must be the same interface as the list, so navigation from an item leads
    // back to its list.
    EXPECT_EQ(first ? first->parent() : nullptr, list);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  Click(IDC_ABOUT);
  Click(IDC_BROWSE);
  EXPECT_EQ(answerer.Answered, 2);
}

TEST_F(BlokkaTest, message_box_reads_as_an_alert_with_its_caption_and_text) {
  // missing.txt is never written, so Ok fails when it opens the input.
  Start(At("missing.txt"));
  std::string name, description;
  QAccessible::Role role = QAccessible::NoRole;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    role = accessible->role();
    name = accessible->text(QAccessible::Name).toStdString();
    description = accessible->text(QAccessible::Description).toStdString();
    ClickMessageBoxButton(box, "OK");
  });
  Click(IDOK);
  ASSERT_EQ(answerer.Answered, 1);
  // The box must read as an alert whose name is the caption and whose description is the message
  // text.
  EXPECT_EQ(role, QAccessible::AlertMessage);
  EXPECT_EQ(name, "REFORMATTING FAILED");
  EXPECT_EQ(description, "Cannot open input file.");
}

}  // namespace
