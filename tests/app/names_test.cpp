// Tests of names in the window: names in ASCII, Latin letters, Cyrillic, CJK and bytes that are
// no UTF-8, from the command line and from Browse through the fields to the file created; and
// which of two names that differ only in case the Work command reads.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <set>

#include "app_test_support.h"
#include "control_library.h"
#include "main_state.h"
#include "owl/file_dialog_ids.h"
#include "result_box.h"

namespace fs = std::filesystem;

namespace {

// The boxes the tests expect: the success report, and the error shown when a name matches several
// files.
const BoxSeen FINISHED = ReportBox("WBLOKKA", "Reformatting finished.");
const BoxSeen SEVERAL = ReportBox("ERROR", SEVERAL_MATCHES_TEXT);

class NamesTest : public BlokkaTest {
 protected:
  // Runs Browse and double-clicks the file list's entry shown for name, which ends the dialog.
  void BrowseAndPick(const std::string& name) {
    ModalAnswerer answerer;
    answerer.Then([name](QWidget* window) {
      auto* list = qobject_cast<QListWidget*>(WidgetOf(FindWindowOfWidget(window), ID_FLIST));
      // The list shows names converted with FromAnsi, so the bytes are converted the same way
      // before an exact match. Exactly one entry must match.
      QList<QListWidgetItem*> found = list->findItems(FromAnsi(name.c_str()), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << name;
      QRect rect = list->visualItemRect(found.front());
      // The click selects the entry; the double-click then picks it and ends the dialog.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    });
    Click(IDC_BROWSE);
    // Unused() equal to 0 shows that the dialog appeared and the script was used.
    EXPECT_EQ(answerer.Unused(), 0);
  }
  // Cancels the file dialog, so the fields keep what they held before.
  void CancelBrowse() {
    ModalAnswerer answerer;
    answerer.Then([](QWidget* window) {
      QTest::mouseClick(WidgetOf(FindWindowOfWidget(window), IDCANCEL), Qt::LeftButton);
    });
    Click(IDC_BROWSE);
  }
  // The characters the input or output field shows, as opposed to Field, which returns its bytes.
  QString Shown(int id) const { return qobject_cast<QLineEdit*>(WidgetOf(Window, id))->text(); }
  // The names in Root, as bytes.
  std::set<std::string> Names() const {
    // The folder's names as a set, so a comparison also fails on any extra or missing file.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Root as the window shows it, upper-cased.
  std::string UpperRoot() const {
    std::string upper = Root;
    AnsiUpper(upper.data());
    return upper;
  }
};

struct NameRow {
  const char* Name;
  std::string File;             // on disk, in Root
  std::string Input;            // the input field's bytes after Root
  const char16_t* InputWidget;  // what the field shows after Root
  std::string Output;           // the output field's bytes after Root: the file created
};

void PrintTo(const NameRow& row, std::ostream* out) {
  *out << row.Name;
}

class NameThroughTheWindow : public NamesTest, public testing::WithParamInterface<NameRow> {
 protected:
  // Checks the field bytes, the shown text, one Work run answered with OK, and that Root then
  // holds only the input and the output.
  void ExpectFieldsAndOutputFile() {
    const NameRow& row = GetParam();
    EXPECT_EQ(Field(IDC_INPUT), UpperRoot() + "/" + row.Input);
    EXPECT_EQ(Shown(IDC_INPUT),
              FromAnsi(UpperRoot().c_str()) + "/" + QStringView(row.InputWidget).toString());
    EXPECT_EQ(Field(IDC_OUTPUT), UpperRoot() + "/" + row.Output);
    EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{FINISHED}));
    EXPECT_EQ(Names(), (std::set<std::string>{row.File, row.Output}));
    // The output ends its line with CR LF, unlike the input's bare LF.
    EXPECT_EQ(ReadBytes(At(row.Output)), "short line\r\n");
  }
};

TEST_P(NameThroughTheWindow, from_the_command_line_to_the_file_created) {
  WriteFile(GetParam().File, "short line\n");
  Start(At(GetParam().File));
  ExpectFieldsAndOutputFile();
}

TEST_P(NameThroughTheWindow, from_browse_to_the_file_created) {
  WriteFile(GetParam().File, "short line\n");
  Start(At("*.*"));
  BrowseAndPick(GetParam().File);
  ExpectFieldsAndOutputFile();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scripts, NameThroughTheWindow,
    testing::Values(
        NameRow{"ascii", "notes.txt", "NOTES.TXT", u"NOTES.TXT", "NOTES.BLK"},
        NameRow{"latin_letters", "caf\u00E9 \u00FCber.txt", "CAF\u00C9 \u00DCBER.TXT",
                u"CAF\u00C9 \u00DCBER.TXT", "CAF\u00C9 \u00DCBER.BLK"},
        NameRow{"cyrillic", "\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt",
                "\u0417\u0410\u041C\u0415\u0422\u041A\u0418.TXT",
                u"\u0417\u0410\u041C\u0415\u0422\u041A\u0418.TXT",
                "\u0417\u0410\u041C\u0415\u0422\u041A\u0418.BLK"},
        NameRow{"cjk", "\u65E5\u672C.txt", "\u65E5\u672C.TXT", u"\u65E5\u672C.TXT",
                "\u65E5\u672C.BLK"},
        // Latin-1 bytes: the stray byte shows as a mark and is the same byte again.
        NameRow{"bytes_that_are_no_utf8", "caf\xE9.txt", "CAF\xE9.TXT", u"CAF\xDCE9.TXT",
                "CAF\xE9.BLK"}),
    [](const testing::TestParamInfo<NameRow>& row) { return std::string(row.param.Name); });
// clang-format on

// Two files whose names differ only in case, and one more of another name.
class CaseSiblings : public NamesTest {
 protected:
  // Both siblings get different content, so the output shows which of them was read.
  void SetUp() override {
    NamesTest::SetUp();
    WriteFile("readme.txt", "lower\n");
    WriteFile("Readme.txt", "capital\n");
  }
  // Sets the field text directly to the path under Root, without the keyboard.
  void Type(int id, const std::string& name) { SetDlgItemText(Window, id, At(name).c_str()); }
};

// Declared ahead because SiblingRow's Choose takes a ChosenSibling& before that class is defined.
class ChosenSibling;

struct SiblingRow {
  const char* Name;
  std::function<void(ChosenSibling&)> Choose;  // starts the window and names the input
  std::vector<std::string> Answers;
  std::vector<BoxSeen> Boxes;
  const char* Output;       // in Root
  const char* OutputBytes;  // nullptr: no such file afterwards
};

void PrintTo(const SiblingRow& row, std::ostream* out) {
  *out << row.Name;
}

// The using declarations make the fixture's protected helpers public, so the row lambdas, written
// outside the class, can call them.
class ChosenSibling : public CaseSiblings, public testing::WithParamInterface<SiblingRow> {
 public:
  using CaseSiblings::At;
  using CaseSiblings::BrowseAndPick;
  using CaseSiblings::CancelBrowse;
  using CaseSiblings::Start;
  using CaseSiblings::Type;
  using CaseSiblings::WriteFile;
};

TEST_P(ChosenSibling, is_the_file_read) {
  const SiblingRow& row = GetParam();
  row.Choose(*this);
  EXPECT_EQ(RunWork(row.Answers), row.Boxes);
  if (row.OutputBytes) {
    EXPECT_EQ(ReadBytes(At(row.Output)), row.OutputBytes);
  } else {
    EXPECT_FALSE(fs::exists(At(row.Output)));
  }
  // In every row, neither input is changed by the run.
  EXPECT_EQ(ReadBytes(At("readme.txt")), "lower\n");
  EXPECT_EQ(ReadBytes(At("Readme.txt")), "capital\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ways, ChosenSibling,
    testing::Values(
        SiblingRow{"command_line_lower", [](ChosenSibling& t) { t.Start(t.At("readme.txt")); },
                   {"OK"}, {FINISHED}, "README.BLK", "lower\r\n"},
        SiblingRow{"command_line_capital", [](ChosenSibling& t) { t.Start(t.At("Readme.txt")); },
                   {"OK"}, {FINISHED}, "README.BLK", "capital\r\n"},
        SiblingRow{"browse_lower", [](ChosenSibling& t) {
                     // Starts with a pattern, then picks the lower-case file through Browse.
                     t.Start(t.At("*.*"));
                     t.BrowseAndPick("readme.txt");
                   }, {"OK"}, {FINISHED}, "README.BLK", "lower\r\n"},
        SiblingRow{"browse_capital_after_the_command_line", [](ChosenSibling& t) {
                     // The command line names the lower-case file, but the name picked in Browse
                     // replaces it, so the capital file is read.
                     t.Start(t.At("readme.txt"));
                     t.BrowseAndPick("Readme.txt");
                   }, {"OK"}, {FINISHED}, "README.BLK", "capital\r\n"},
        SiblingRow{"browse_cancelled_keeps_the_spelling", [](ChosenSibling& t) {
                     // A cancelled Browse leaves the command line's spelling, so the capital file
                     // is read.
                     t.Start(t.At("Readme.txt"));
                     t.CancelBrowse();
                   }, {"OK"}, {FINISHED}, "README.BLK", "capital\r\n"},
        SiblingRow{"typed_exactly", [](ChosenSibling& t) {
                     // A name typed exactly as it is on disk reads that file alone.
                     t.Start("");
                     t.Type(IDC_INPUT, "Readme.txt");
                     t.Type(IDC_OUTPUT, "out.blk");
                   }, {"OK"}, {FINISHED}, "out.blk", "capital\r\n"},
        SiblingRow{"typed_in_another_case_matches_both", [](ChosenSibling& t) {
                     // README.TXT matches both siblings by case, so Work reports several matches
                     // and creates no output.
                     t.Start("");
                     t.Type(IDC_INPUT, "README.TXT");
                     t.Type(IDC_OUTPUT, "out.blk");
                   }, {"OK"}, {SEVERAL}, "out.blk", nullptr},
        SiblingRow{"typed_in_another_case_matches_one", [](ChosenSibling& t) {
                     // NOTES.TXT matches only Notes.txt by case, so that file is read.
                     t.WriteFile("Notes.txt", "notes\n");
                     t.Start("");
                     t.Type(IDC_INPUT, "NOTES.TXT");
                     t.Type(IDC_OUTPUT, "out.blk");
                   }, {"OK"}, {FINISHED}, "out.blk", "notes\r\n"},
        SiblingRow{"output_name_matches_two_files", [](ChosenSibling& t) {
                     // The derived output name README.BLK matches two existing files, so Work
                     // reports several matches and README.BLK is never created.
                     t.WriteFile("readme.blk", "old\r\n");
                     t.WriteFile("Readme.blk", "old\r\n");
                     t.Start(t.At("readme.txt"));
                   }, {"OK"}, {SEVERAL}, "README.BLK", nullptr},
        SiblingRow{"output_name_matches_one_file", [](ChosenSibling& t) {
                     // The output name matches one existing file. After the overwrite question is
                     // answered Yes, that file's own spelling, readme.blk, receives the output.
                     t.WriteFile("readme.blk", "old\r\n");
                     t.Start(t.At("readme.txt"));
                   }, {"Yes", "OK"}, {OverwriteQuestion(), FINISHED}, "readme.blk", "lower\r\n"}),
    [](const testing::TestParamInfo<SiblingRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(CaseSiblings, folder_spelled_as_picked_among_sibling_folders) {
  // Two folders whose names differ only in case, with the input only in Docs.
  fs::create_directory(At("Docs"));
  fs::create_directory(At("docs"));
  WriteFile("Docs/notes.txt", "short line\n");
  Start(At("Docs/notes.txt"));
  // The field shows the folder upper-cased, yet the file is created in Docs as picked, and docs
  // stays empty.
  EXPECT_EQ(Field(IDC_OUTPUT), UpperRoot() + "/DOCS/NOTES.BLK");
  EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{FINISHED}));
  EXPECT_EQ(ReadBytes(At("Docs/NOTES.BLK")), "short line\r\n");
  EXPECT_TRUE(fs::is_empty(At("docs")));
}

}  // namespace
