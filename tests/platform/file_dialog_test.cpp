// Tests of TFileDialog in a temporary folder: listing, filtering by a typed pattern, moving
// into a folder and back, accepting a file, cancelling, and the pattern rule.
#include "owl/file_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "control_library.h"
#include "own_calls.h"
#include "window_probe.h"
#include "window_test_support.h"

namespace fs = std::filesystem;

namespace {

// Reads the entries of a list box through LB_GETCOUNT and LB_GETTEXT, the message interface the
// program itself uses, so each entry comes back as the bytes the dialog holds rather than as the
// text the widget shows; an empty list gives an empty vector.
std::vector<std::string> ListItems(HWND dialog, int id) {
  std::vector<std::string> items;
  auto count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[300];
    SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

using Items = std::vector<std::string>;

// Finds the one item whose shown text equals the given name, then clicks its centre once and
// double-clicks it, so the item is already selected when the double click arrives.
void DoubleClickItem(HWND dialog, int id, const std::string& text) {
  auto* list = qobject_cast<QListWidget*>(WidgetOf(dialog, id));
  ASSERT_NE(list, nullptr);
  QList<QListWidgetItem*> found = list->findItems(FromAnsi(text.c_str()), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text;
  QRect rect = list->visualItemRect(found.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Clicks the OK button; depending on the name field this refilters, changes folder, accepts a file
// or raises a warning box, as the tests below show.
void PressOk(HWND dialog) {
  QTest::mouseClick(WidgetOf(dialog, IDOK), Qt::LeftButton);
}

class FileDialogTest : public MainDialogTest {
 protected:
  // Each test gets its own mkdtemp folder holding notes.txt, README.TXT, draft.doc, Makefile, the
  // dot-names .profile and .cache, and Letters with aunt.txt and the subfolder old; the expected
  // lists below follow from this tree.
  void SetUp() override {
    MainDialogTest::SetUp();
    // mkdtemp replaces the XXXXXX in place, so the template has to be a writable array, not a
    // string literal.
    char pattern[] = "/tmp/blokka-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = pattern;
    fs::create_directories(Root + "/Letters/old");
    fs::create_directories(Root + "/.cache");
    for (const char* file :
         {"notes.txt", "README.TXT", "draft.doc", "Makefile", ".profile", "Letters/aunt.txt"}) {
      std::ofstream(Root + "/" + file) << "text\n";
    }
  }
  void TearDown() override {
    fs::remove_all(Root);
    MainDialogTest::TearDown();
  }

  // Runs the file-open dialog over Path, with script driving it while it is shown.
  int RunDialog(std::function<void(HWND)> script) {
    // The answerer runs the script once the modal dialog is shown; ExecDialog returns only after
    // the script has ended the dialog, with IDOK or IDCANCEL, and Path is both the dialog's start
    // and, on OK, where it writes the chosen file.
    ModalAnswerer answerer;
    answerer.Then([script](QWidget* window) { script(FindWindowOfWidget(window)); });
    return App.ExecDialog(new TFileDialog(Dialog, IDD_FILE_OPEN, Path));
  }
  // The text, with its terminator, must fit in FILE_PATH_SIZE bytes.
  void SetPath(const std::string& text) { std::strcpy(Path, text.c_str()); }

  std::string Root;
  char Path[FILE_PATH_SIZE] = {};
};

TEST_F(FileDialogTest, lists_matching_files_and_folders_of_the_start_folder) {
  SetPath(Root + "/*.*");
  Items files, folders;
  std::string shown, name;
  BOOL ownerEnabled = TRUE;
  int result = RunDialog([&](HWND dialog) {
    files = ListItems(dialog, ID_FLIST);
    folders = ListItems(dialog, ID_DLIST);
    shown = TextOf(dialog, ID_FPATH);
    name = TextOf(dialog, ID_FNAME);
    ownerEnabled = IsWindowEnabled(Window);
    QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(result, IDCANCEL);
  // Dot-names such as .profile are left out by *.*, and the rest are sorted without regard to
  // case: d, M, n, R.
  EXPECT_EQ(files, (Items{"draft.doc", "Makefile", "notes.txt", "README.TXT"}));
  EXPECT_EQ(folders, (Items{"..", "Letters"}));
  // The folder line shows the start folder without the pattern, and the name field gets the
  // pattern alone.
  EXPECT_EQ(shown, Root);
  EXPECT_EQ(name, "*.*");
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(std::string(Path), Root + "/*.*") << "cancel leaves the buffer";
}

TEST_F(FileDialogTest, typed_pattern_filters_without_regard_to_case) {
  SetPath(Root + "/*.*");
  Items filtered, hidden;
  RunDialog([&](HWND dialog) {
    // A typed pattern with OK refilters in place and the dialog stays open, so the script can read
    // the list and type another.
    SetDlgItemText(dialog, ID_FNAME, "*.TXT");
    PressOk(dialog);
    filtered = ListItems(dialog, ID_FLIST);
    SetDlgItemText(dialog, ID_FNAME, ".*");
    PressOk(dialog);
    hidden = ListItems(dialog, ID_FLIST);
    QTest::keyClick(GetWindowWidget(dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(filtered, (Items{"notes.txt", "README.TXT"}));
  EXPECT_EQ(hidden, (Items{".profile"}));
}

TEST_F(FileDialogTest, moves_into_a_typed_folder_and_back_up_by_double_click) {
  SetPath(Root + "/*.TXT");
  Items inside, folders, back;
  std::string shownInside, shownBack;
  RunDialog([&](HWND dialog) {
    // The folder is typed in another case than Letters on disk; Return in the name field acts like
    // OK and moves into it, keeping the start pattern *.TXT.
    SetDlgItemText(dialog, ID_FNAME, "LETTERS");
    QTest::keyClick(WidgetOf(dialog, ID_FNAME), Qt::Key_Return);
    inside = ListItems(dialog, ID_FLIST);
    folders = ListItems(dialog, ID_DLIST);
    shownInside = TextOf(dialog, ID_FPATH);
    DoubleClickItem(dialog, ID_DLIST, "..");
    back = ListItems(dialog, ID_FLIST);
    shownBack = TextOf(dialog, ID_FPATH);
    QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(inside, (Items{"aunt.txt"}));
  EXPECT_EQ(folders, (Items{"..", "old"}));
  EXPECT_EQ(shownInside, Root + "/Letters");
  EXPECT_EQ(back, (Items{"notes.txt", "README.TXT"}));
  EXPECT_EQ(shownBack, Root);
}

TEST_F(FileDialogTest, double_click_on_a_folder_enters_it) {
  SetPath(Root + "/*.*");
  std::string shown;
  RunDialog([&](HWND dialog) {
    DoubleClickItem(dialog, ID_DLIST, "Letters");
    shown = TextOf(dialog, ID_FPATH);
    QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  EXPECT_EQ(shown, Root + "/Letters");
}

TEST_F(FileDialogTest, selected_file_and_ok_writes_its_full_path) {
  SetPath(Root + "/*.*");
  std::string nameAfterSelection;
  int result = RunDialog([&](HWND dialog) {
    // A single click copies the chosen name into the name field without closing the dialog; OK
    // then writes Root + "/" + that name into Path.
    auto* list = qobject_cast<QListWidget*>(WidgetOf(dialog, ID_FLIST));
    QRect rect = list->visualItemRect(list->findItems("notes.txt", Qt::MatchExactly).front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    nameAfterSelection = TextOf(dialog, ID_FNAME);
    PressOk(dialog);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(nameAfterSelection, "notes.txt");
  EXPECT_EQ(std::string(Path), Root + "/notes.txt");
  EXPECT_TRUE(IsWindowEnabled(Window));
}

TEST_F(FileDialogTest, double_click_on_a_file_accepts_it) {
  SetPath(Root + "/*.*");
  int result = RunDialog([&](HWND dialog) { DoubleClickItem(dialog, ID_FLIST, "README.TXT"); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::string(Path), Root + "/README.TXT");
}

TEST_F(FileDialogTest, upper_cased_name_finds_the_file_as_it_is_named) {
  SetPath(Root + "/*.*");
  int result = RunDialog([&](HWND dialog) {
    // Each part of the typed path is matched without case and replaced by its spelling on disk,
    // giving Letters/aunt.txt.
    SetDlgItemText(dialog, ID_FNAME, "LETTERS/AUNT.TXT");
    PressOk(dialog);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::string(Path), Root + "/Letters/aunt.txt");
}

TEST_F(FileDialogTest, start_with_a_file_name_shows_its_folder) {
  // A start path naming a file splits into its folder, shown with its spelling on disk, and the
  // file's name, which also serves as the list's pattern, so only aunt.txt is listed.
  SetPath(Root + "/LETTERS/AUNT.TXT");
  std::string shown, name;
  Items files;
  int result = RunDialog([&](HWND dialog) {
    shown = TextOf(dialog, ID_FPATH);
    name = TextOf(dialog, ID_FNAME);
    files = ListItems(dialog, ID_FLIST);
    PressOk(dialog);
  });
  EXPECT_EQ(shown, Root + "/Letters");
  EXPECT_EQ(name, "aunt.txt");
  EXPECT_EQ(files, (Items{"aunt.txt"}));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::string(Path), Root + "/Letters/aunt.txt");
}

struct ListedNameRow {
  const char* Name;
  std::string File;  // in the folder Root + "/" + FOLDER
  // The UTF-16 text the list widget is expected to show for File.
  const char16_t* Shown;
};

void PrintTo(const ListedNameRow& row, std::ostream* out) {
  *out << row.Name;
}

// A folder whose name is no ASCII, for the Directory line.
const std::string FOLDER = "Ordner \u00E4";

class ListedName : public FileDialogTest, public testing::WithParamInterface<ListedNameRow> {};

TEST_P(ListedName, shows_as_utf8_and_is_accepted_as_the_same_bytes) {
  const ListedNameRow& row = GetParam();
  // The folder is made fresh in each run; FOLDER has a non-ASCII name, so both the folder line and
  // the file list have to carry non-ASCII bytes.
  fs::create_directory(Root + "/" + FOLDER);
  std::ofstream(Root + "/" + FOLDER + "/" + row.File) << "text\n";
  SetPath(Root + "/" + FOLDER + "/*.*");
  QString folderShown;
  std::string folderText;
  QStringList listShown;
  Items listed;
  int result = RunDialog([&](HWND dialog) {
    // The label's text is read as QString, what the user sees, while TextOf reads the same control
    // as bytes; the test needs both to agree with the name on disk.
    folderShown = qobject_cast<QLabel*>(WidgetOf(dialog, ID_FPATH))->text();
    folderText = TextOf(dialog, ID_FPATH);
    auto* list = qobject_cast<QListWidget*>(WidgetOf(dialog, ID_FLIST));
    // listShown holds the texts as shown and listed the bytes LB_GETTEXT hands back; in the
    // latin1_byte row the single byte 0xE9 is no valid UTF-8, is shown as the code unit 0xDCE9,
    // and must still come back as that one byte.
    for (int i = 0; i < list->count(); ++i) listShown << list->item(i)->text();
    listed = ListItems(dialog, ID_FLIST);
    DoubleClickItem(dialog, ID_FLIST, row.File);
  });
  EXPECT_TRUE(folderShown.endsWith(QStringView(u"/Ordner \u00E4"))) << folderShown.toStdString();
  EXPECT_EQ(folderText, Root + "/" + FOLDER);
  EXPECT_EQ(listShown, QStringList{QStringView(row.Shown).toString()});
  EXPECT_EQ(listed, Items{row.File});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::string(Path), Root + "/" + FOLDER + "/" + row.File);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, ListedName,
    testing::Values(
        ListedNameRow{"ascii", "notes.txt", u"notes.txt"},
        ListedNameRow{"latin_letters", "caf\u00E9.txt", u"caf\u00E9.txt"},
        ListedNameRow{"cyrillic", "\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt",
                      u"\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt"},
        ListedNameRow{"cjk", "\u65E5\u672C.txt", u"\u65E5\u672C.txt"},
        ListedNameRow{"latin1_byte", "caf\xE9.txt", u"caf\xDCE9.txt"}),
    [](const testing::TestParamInfo<ListedNameRow>& row) { return std::string(row.param.Name); });
// clang-format on

struct UnknownNameRow {
  const char* Name;
  const char* Added;  // a file made besides the fixture's, or nullptr
  const char* Typed;
};

void PrintTo(const UnknownNameRow& row, std::ostream* out) {
  *out << row.Name;
}

class UnknownName : public FileDialogTest, public testing::WithParamInterface<UnknownNameRow> {};

TEST_P(UnknownName, warns_and_stays_open) {
  if (GetParam().Added) std::ofstream(Root + "/" + GetParam().Added) << "text\n";
  SetPath(Root + "/*.*");
  MessageBoxView warning;
  bool openAfterWarning = false;
  ModalAnswerer answerer;
  // The answers run in order: the first drives the file dialog, and the second meets the warning
  // box that opens inside PressOk, so PressOk returns only after that box is closed.
  answerer.Then([&](QWidget* window) {
    HWND dialog = FindWindowOfWidget(window);
    SetDlgItemText(dialog, ID_FNAME, GetParam().Typed);
    PressOk(dialog);
    // Read after the box is gone: the dialog must still be shown, so the script then cancels it.
    openAfterWarning = IsWindowVisible(dialog);
    QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  answerer.Then([&](QWidget* box) {
    warning = ViewMessageBox(box);
    ClickMessageBoxButton(box, "OK");
  });
  EXPECT_EQ(App.ExecDialog(new TFileDialog(Dialog, IDD_FILE_OPEN, Path)), IDCANCEL);
  EXPECT_TRUE(openAfterWarning);
  EXPECT_EQ(warning.Text, "File or folder not found.");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, UnknownName,
    testing::Values(
        UnknownNameRow{"missing", nullptr, "missing.txt"},
        // README.TXT and Readme.txt: the lists show both, and neither is guessed.
        UnknownNameRow{"several_match_in_another_case", "Readme.txt", "readme.txt"}),
    [](const testing::TestParamInfo<UnknownNameRow>& row) { return std::string(row.param.Name); });
// clang-format on

// "./" count times: a name that long still names the folder it starts from.
std::string Here(int count) {
  // Each "./" is two bytes: Here(520) is 1040 bytes, past the 1023 where a cut would stop, and
  // Here(511) is 1022, which puts the three bytes of the character after it at bytes 1023 to 1025.
  std::string text;
  for (int i = 0; i < count; ++i) text += "./";
  return text;
}

// LONG_FOLDER + "/" + LONG_FILE is 200 + 1 + 104 = 305 bytes, short as a typed name; the last
// TypedName row expects Root plus it to be too long for Path.
const std::string LONG_FOLDER(200, 'd');
const std::string LONG_FILE = std::string(100, 'f') + ".txt";

struct TypedNameRow {
  const char* Name;
  std::string Typed;     // typed in the name field of the dialog over Root
  std::string Accepted;  // the file accepted, in Root; empty when the name is refused
  const char* Box;       // the box that refuses it, or nullptr
};

void PrintTo(const TypedNameRow& row, std::ostream* out) {
  *out << row.Name;
}

class TypedName : public FileDialogTest, public testing::WithParamInterface<TypedNameRow> {};

TEST_P(TypedName, is_used_whole_or_refused_with_a_box) {
  const TypedNameRow& row = GetParam();
  // Files used by the rows: a name made of three-byte characters, and a long file in a long
  // folder.
  std::ofstream(Root + "/\u65E5\u672C.txt") << "text\n";
  fs::create_directory(Root + "/" + LONG_FOLDER);
  std::ofstream(Root + "/" + LONG_FOLDER + "/" + LONG_FILE) << "text\n";
  SetPath(Root + "/*.*");
  MessageBoxView box;
  bool openAfterOk = false;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* window) {
    HWND dialog = FindWindowOfWidget(window);
    SetDlgItemText(dialog, ID_FNAME, row.Typed.c_str());
    PressOk(dialog);
    // Without a box, OK ends the dialog and the script must not touch it further; with one, the
    // dialog is still open and is cancelled.
    openAfterOk = !HasEnded(dialog);
    if (openAfterOk) QTest::mouseClick(WidgetOf(dialog, IDCANCEL), Qt::LeftButton);
  });
  // A second answer is queued only for rows that expect a box, since accepted names open no other
  // window.
  if (row.Box) {
    answerer.Then([&](QWidget* window) {
      box = ViewMessageBox(window);
      ClickMessageBoxButton(window, "OK");
    });
  }
  int result = App.ExecDialog(new TFileDialog(Dialog, IDD_FILE_OPEN, Path));
  if (row.Box) {
    EXPECT_EQ(box.Text, row.Box);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::string(Path), Root + "/*.*");
  } else {
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::string(Path), Root + "/" + row.Accepted);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, TypedName,
    testing::Values(
        // Longer than 1023 bytes: cut there, each would name the start folder instead.
        TypedNameRow{"long_name_of_a_file", Here(520) + "notes.txt", "notes.txt", nullptr},
        TypedNameRow{"long_name_in_another_case", Here(520) + "LETTERS/AUNT.TXT",
                     "Letters/aunt.txt", nullptr},
        TypedNameRow{"long_name_of_a_missing_file", Here(520) + "gone.txt", "",
                     "File or folder not found."},
        // The 1024th byte is the second of a three-byte character.
        TypedNameRow{"long_name_with_a_character_across_byte_1024",
                     Here(511) + "\u65E5\u672C.txt", "\u65E5\u672C.txt", nullptr},
        TypedNameRow{"short_name_of_a_path_longer_than_the_buffer",
                     LONG_FOLDER + "/" + LONG_FILE, "", "The file's path is too long."}),
    [](const testing::TestParamInfo<TypedNameRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(FileDialogTest, long_typed_pattern_filters_the_folder_it_names) {
  SetPath(Root + "/*.*");
  Items filtered;
  std::string name;
  RunDialog([&](HWND dialog) {
    // The 1040-byte "./" prefix still names Root, and after filtering the name field keeps only
    // the pattern part.
    SetDlgItemText(dialog, ID_FNAME, (Here(520) + "*.TXT").c_str());
    PressOk(dialog);
    filtered = ListItems(dialog, ID_FLIST);
    name = TextOf(dialog, ID_FNAME);
    QTest::keyClick(GetWindowWidget(dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(filtered, (Items{"notes.txt", "README.TXT"}));
  EXPECT_EQ(name, "*.TXT");
}

TEST_F(FileDialogTest, label_mnemonics_move_the_focus_and_button_mnemonics_click) {
  SetPath(Root + "/*.*");
  std::vector<int> focus;
  int result = RunDialog([&](HWND dialog) {
    QApplication::setActiveWindow(GetWindowWidget(dialog));
    // Alt+D, Alt+N and Alt+F are label mnemonics and move the focus to the control each label
    // names, checked after each key; Alt+C then clicks Cancel and ends the dialog.
    for (Qt::Key key : {Qt::Key_D, Qt::Key_N, Qt::Key_F}) {
      QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
      focus.push_back(FocusedId());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  });
  EXPECT_EQ(focus, (std::vector<int>{ID_DLIST, ID_FNAME, ID_FLIST}));
  EXPECT_EQ(result, IDCANCEL);
}

struct PatternRow {
  const char* Name;
  const char* File;
  const char* Pattern;
  bool Matches;
};

class FilePattern : public testing::TestWithParam<PatternRow> {};

TEST_P(FilePattern, matches_like_dos_without_case) {
  // The rows show the rule: case is ignored, "*.*" also matches names without a dot and "name.*"
  // names without an extension, "*" may match nothing, and "?" stands for exactly one UTF-8
  // character of one to four bytes, or for one stray byte.
  EXPECT_EQ(MatchesFilePattern(GetParam().File, GetParam().Pattern), GetParam().Matches);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, FilePattern,
    testing::Values(PatternRow{"star_dot_star_matches_with_extension", "a.txt", "*.*", true},
                    PatternRow{"star_dot_star_matches_without_dot", "Makefile", "*.*", true},
                    PatternRow{"extension_without_case", "notes.txt", "*.TXT", true},
                    PatternRow{"other_extension", "notes.doc", "*.TXT", false},
                    PatternRow{"question_mark_is_one_letter", "a1.txt", "a?.txt", true},
                    PatternRow{"question_mark_needs_a_letter", "a.txt", "a?.txt", false},
                    PatternRow{"question_mark_is_one_letter_of_two_bytes", "a\xC3\xA9.txt", "a?.txt", true},
                    PatternRow{"question_mark_is_one_letter_of_four_bytes", "a\xF0\x9F\x98\x80.txt", "a?.txt", true},
                    PatternRow{"two_question_marks_need_two_letters", "a\xC3\xA9.txt", "a??.txt", false},
                    PatternRow{"question_mark_is_one_stray_byte", "a\xE9.txt", "a?.txt", true},
                    PatternRow{"name_dot_star_without_extension", "README", "readme.*", true},
                    PatternRow{"exact_name", "readme.txt", "README.TXT", true},
                    PatternRow{"star_matches_empty", "x", "x*", true}),
    [](const testing::TestParamInfo<PatternRow>& row) { return std::string(row.param.Name); });
// clang-format on

}  // namespace
