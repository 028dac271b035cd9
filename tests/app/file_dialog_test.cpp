// Tests of the file-open dialog as Browse runs it, with the program's template: the folder
// line cut to its width, and the keyboard's way from a starting file into a folder and back.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <filesystem>

#include "app_test_support.h"
#include "control_library.h"
#include "owl/file_dialog_ids.h"

namespace {

// Adds Browse, which opens the file dialog and runs a script inside it while it is modal.
class FileDialogTest : public BlokkaTest {
 protected:
  // Runs Browse; script drives the file-open dialog while it is shown.
  void Browse(std::function<void(HWND dialog)> script) {
    ModalAnswerer answerer;
    answerer.Then([script](QWidget* dialog) {
      // The window system activates the dialog once it is shown.
      QCoreApplication::processEvents();
      script(FindWindowOfWidget(dialog));
    });
    Click(IDC_BROWSE);
    // A failed ASSERT here ends only Browse; the calling test goes on with its later checks.
    ASSERT_EQ(answerer.Answered, 1);
  }
};

std::vector<std::string> Items(HWND dialog, int id) {
  // The static_cast assumes that the control with this id is a QListWidget. Rows are read from top
  // to bottom.
  auto* list = static_cast<QListWidget*>(WidgetOf(dialog, id));
  std::vector<std::string> items;
  for (int row = 0; row < list->count(); ++row)
    items.push_back(list->item(row)->text().toStdString());
  return items;
}

std::string Selected(HWND dialog, int id) {
  auto* list = static_cast<QListWidget*>(WidgetOf(dialog, id));
  QList<QListWidgetItem*> selected = list->selectedItems();
  // The text of the first selected item, or an empty string when nothing is selected.
  return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Keys go to whichever widget has focus, so later presses follow focus moves such as Alt+D.
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

TEST_F(FileDialogTest, long_folder_is_shown_on_one_line_cut_at_its_start) {
  const std::string name = "garden-notes-2026";
  std::filesystem::create_directories(At("projects/of-the-whole-family/" + name));
  Start(At("projects/of-the-whole-family/" + name + "/*.*"));
  Browse([&](HWND dialog) {
    auto* line = static_cast<QLabel*>(WidgetOf(dialog, ID_FPATH));
    QString shown = line->text();
    std::string whole = Root + "/projects/of-the-whole-family/" + name;
    // Only the label's display is cut; the window text keeps the full path.
    EXPECT_EQ(TextOf(dialog, ID_FPATH), whole) << "the window text stays whole";
    // The label is elided at its start: it begins with an ellipsis character and ends with the
    // last folder.
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromStdString("/" + name))) << shown.toStdString();
    EXPECT_FALSE(line->wordWrap());
    // The elided text must fit within the label's contents width on its one line.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width());
    QTest::keyClick(WidgetOf(dialog, ID_FNAME), Qt::Key_Escape);
  });
}

TEST_F(FileDialogTest, folder_with_an_ampersand_shows_it) {
  std::filesystem::create_directories(At("R&D"));
  Start(At("R&D/*.*"));
  Browse([&](HWND dialog) {
    // The "&" appears literally in the label and is not taken as a mnemonic.
    EXPECT_TRUE(static_cast<QLabel*>(WidgetOf(dialog, ID_FPATH))->text().endsWith("/R&D"));
    QTest::keyClick(WidgetOf(dialog, ID_FNAME), Qt::Key_Escape);
  });
}

TEST_F(FileDialogTest, from_a_file_name_into_a_folder_and_back_by_keyboard) {
  WriteFile("notes.txt", "text\n");
  WriteFile("letter.doc", "text\n");
  std::filesystem::create_directory(At("sub"));
  WriteFile("sub/inner.txt", "text\n");
  Start(At("notes.txt"));
  std::string accepted;
  Browse([&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog, ID_FNAME), "notes.txt");
    EXPECT_EQ(Selected(dialog, ID_FLIST), "notes.txt");
    EXPECT_EQ(Items(dialog, ID_FLIST), (std::vector<std::string>{"letter.doc", "notes.txt"}))
        << "the folder's files under *.*";
    EXPECT_EQ(Items(dialog, ID_DLIST), (std::vector<std::string>{"..", "sub"}));

    // Alt+D is the mnemonic that moves focus to the folder list.
    Press(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(FocusedId(), ID_DLIST);
    Press(Qt::Key_Home);
    Press(Qt::Key_Down);
    ASSERT_EQ(Selected(dialog, ID_DLIST), "sub");
    EXPECT_EQ(TextOf(dialog, ID_FNAME), "sub/*.*");
    // Return enters the folder: the path line, the file list and the name field (back to the bare
    // pattern) all change.
    Press(Qt::Key_Return);
    EXPECT_EQ(TextOf(dialog, ID_FPATH), At("sub"));
    EXPECT_EQ(Items(dialog, ID_FLIST), std::vector<std::string>{"inner.txt"});
    EXPECT_EQ(TextOf(dialog, ID_FNAME), "*.*");

    // Home selects ".." again, and Return goes up to Root.
    Press(Qt::Key_Home);
    ASSERT_EQ(Selected(dialog, ID_DLIST), "..");
    Press(Qt::Key_Return);
    EXPECT_EQ(TextOf(dialog, ID_FPATH), Root);
    EXPECT_EQ(Items(dialog, ID_FLIST), (std::vector<std::string>{"letter.doc", "notes.txt"}));

    Press(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(FocusedId(), ID_FLIST);
    // End then Home ends on the first file. Selecting a file copies its name into the name field.
    Press(Qt::Key_End);
    Press(Qt::Key_Home);
    ASSERT_EQ(Selected(dialog, ID_FLIST), "letter.doc");
    EXPECT_EQ(TextOf(dialog, ID_FNAME), "letter.doc");
    // Return accepts the name and ends the dialog.
    Press(Qt::Key_Return);
  });
  std::string input = At("letter.doc");
  // The input field holds the chosen path upper-cased, so the expected value is upper-cased with
  // AnsiUpper as well.
  AnsiUpper(input.data());
  EXPECT_EQ(Field(IDC_INPUT), input);
}

}  // namespace
