// Tests of the path fields: typing, and Browse accepted or cancelled in the real file-open
// dialog over a temporary folder; and the life of AutoOutputName through them.
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "app_test_support.h"
#include "control_library.h"
#include "main_state.h"
#include "owl/file_dialog_ids.h"

namespace {

// Replaces a field's text: Ctrl+A selects all, Delete clears it, then text is typed one character
// at a time. This gives one EN_CHANGE for the clearing and one per character.
void TypeInto(HWND window, int id, const QString& text) {
  QWidget* field = WidgetOf(window, id);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

class BrowseTest : public BlokkaTest {
 protected:
  void SetUp() override {
    BlokkaTest::SetUp();
    // Two files that the file-open dialog lists.
    WriteFile("notes.txt", "text\n");
    WriteFile("letter.doc", "text\n");
  }

  // Runs Browse; script drives the file-open dialog while it is shown.
  void Browse(std::function<void(HWND dialog)> script) {
    ModalAnswerer answerer;
    // Captures this, so the flags set while the modal dialog is shown can be checked after Click
    // returns.
    answerer.Then([this, script](QWidget* dialog) {
      DialogShown = true;
      MainEnabledMeanwhile = IsWindowEnabled(Window);
      script(FindWindowOfWidget(dialog));
    });
    Click(IDC_BROWSE);
  }
  static void Cancel(HWND dialog) { QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton); }
  // Ctrl+A selects the name field's text, so the typed name replaces what the dialog put there.
  static void Accept(HWND dialog, const char* name) {
    QWidget* field = WidgetOf(dialog, ID_FNAME);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, name);
    QTest::mouseClick(WidgetOf(dialog, IDOK), Qt::LeftButton);
  }

  bool DialogShown = false;
  bool MainEnabledMeanwhile = true;
};

TEST_F(BrowseTest, typing_an_input_name_leaves_the_output_field_as_it_was) {
  Start("readme.txt");
  Log.clear();
  TypeInto(Window, IDC_INPUT, "other.txt");
  EXPECT_EQ(InputPath, "other.txt") << "kept as typed, in lower case";
  EXPECT_EQ(Field(IDC_INPUT), "other.txt");
  EXPECT_EQ(Field(IDC_OUTPUT), "README.BLK");
  EXPECT_EQ(OutputPath, "README.BLK");
  int inputChanges = 0;
  for (const auto& entry : Log) inputChanges += entry.Id == IDC_INPUT && entry.Code == EN_CHANGE;
  // "other.txt" has nine characters, hence 1 + 9.
  EXPECT_EQ(inputChanges, 1 + 9) << "one for clearing the field, one per typed character";
}

TEST_F(BrowseTest, typing_an_output_name_keeps_it_as_typed) {
  Start("readme.txt");
  TypeInto(Window, IDC_OUTPUT, "mine.out");
  EXPECT_EQ(OutputPath, "mine.out");
  // Typing into the output field clears AutoOutputName, so the later input typing leaves the
  // output alone.
  EXPECT_EQ(AutoOutputName, 0);
  TypeInto(Window, IDC_INPUT, "other.txt");
  EXPECT_EQ(OutputPath, "mine.out");
}

TEST_F(BrowseTest, focus_on_the_output_field_alone_clears_the_flag) {
  Start("readme.txt");
  // The flag is set again by hand, so only the focus change can clear it.
  AutoOutputName = 1;
  WidgetOf(Window, IDC_OUTPUT)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(AutoOutputName, 0);
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.back().Id, IDC_OUTPUT);
  // The last entry is EN_SETFOCUS on the output field, showing that focus alone, without typing,
  // cleared the flag.
  EXPECT_EQ(Log.back().Code, EN_SETFOCUS);
}

TEST_F(BrowseTest, cancelled_rederives_output_from_the_typed_input) {
  Start("readme.txt");
  TypeInto(Window, IDC_INPUT, QString::fromStdString(At("notes.txt")));
  TypeInto(Window, IDC_OUTPUT, "typed.out");
  Browse(Cancel);
  EXPECT_TRUE(DialogShown);
  EXPECT_FALSE(MainEnabledMeanwhile) << "the main window takes no input during the dialog";
  std::string upper = At("notes.txt");
  // AnsiUpper works in place; Browse leaves the input in upper case.
  AnsiUpper(upper.data());
  EXPECT_EQ(Field(IDC_INPUT), upper);
  EXPECT_EQ(InputPath, upper);
  // Example: ".../NOTES.TXT" loses its four-character ".TXT" and gains ".BLK", giving
  // ".../NOTES.BLK".
  std::string expectedOutput = upper.substr(0, upper.size() - 4) + ".BLK";
  EXPECT_EQ(Field(IDC_OUTPUT), expectedOutput) << "the typed output name is lost";
  EXPECT_EQ(OutputPath, expectedOutput);
  EXPECT_EQ(AutoOutputName, 0);
  EXPECT_TRUE(IsWindowEnabled(Window));
}

TEST_F(BrowseTest, accepted_file_becomes_the_input_with_its_full_path) {
  Start(At("*.*"));
  TypeInto(Window, IDC_OUTPUT, "typed.out");
  QCoreApplication::processEvents();
  // Counts paints from here on, after the pending events have been processed.
  PaintCounter paints(GetWindowWidget(Window));
  Browse([](HWND dialog) { Accept(dialog, "notes.txt"); });
  QCoreApplication::processEvents();
  EXPECT_GE(paints.Paints, 1) << "the main window is repainted";
  std::string input = At("notes.txt");
  AnsiUpper(input.data());
  EXPECT_EQ(Field(IDC_INPUT), input);
  EXPECT_EQ(InputPath, input);
  std::string output = input.substr(0, input.size() - 4) + ".BLK";
  EXPECT_EQ(Field(IDC_OUTPUT), output);
  EXPECT_EQ(OutputPath, output);
  EXPECT_EQ(AutoOutputName, 0);
}

TEST_F(BrowseTest, accepted_file_is_then_reformatted_under_its_own_case) {
  // Two lines of 60 letters each, which the work joins into one line.
  WriteFile("Mixed Case.txt", std::string(60, 'a') + "\n" + std::string(60, 'b') + "\n");
  Start(At("*.*"));
  // The fields show the path in upper case, yet the work finds the mixed-case file and writes its
  // output under the upper-case name.
  Browse([](HWND dialog) { Accept(dialog, "Mixed Case.txt"); });
  std::vector<BoxSeen> boxes = RunWork({"OK"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], ReportBox("WBLOKKA", "Reformatting finished."));
  // The input ends inside a joined run, so the joined line has no line end of its own.
  EXPECT_EQ(ReadBytes(At("MIXED CASE.BLK")), std::string(60, 'a') + " " + std::string(60, 'b'));
}

TEST_F(BrowseTest, input_longer_than_the_dialog_buffer_stays_whole_when_cancelled) {
  // 300 x's make a path longer than the dialog's buffer, as the test's name says.
  std::string longPath = At(std::string(300, 'x') + ".txt");
  Start(longPath);
  std::string folderShown;
  Browse([&](HWND dialog) {
    folderShown = TextOf(dialog, ID_FPATH);
    Cancel(dialog);
  });
  std::string upper = longPath;
  AnsiUpper(upper.data());
  EXPECT_EQ(InputPath, upper);
  EXPECT_EQ(Field(IDC_INPUT), upper);
  EXPECT_FALSE(folderShown.empty()) << "the dialog starts from the current folder";
}

TEST_F(BrowseTest, each_browse_rederives_once_then_fields_are_independent_again) {
  Start(At("notes.txt"));
  Browse(Cancel);
  TypeInto(Window, IDC_OUTPUT, "kept.out");
  TypeInto(Window, IDC_INPUT, "x.txt");
  EXPECT_EQ(OutputPath, "kept.out");
  Browse(Cancel);
  // The second Browse derives the output again from the typed "x.txt", so the output name kept
  // after the first Browse is replaced by "X.BLK".
  EXPECT_EQ(OutputPath, "X.BLK");
}

}  // namespace
