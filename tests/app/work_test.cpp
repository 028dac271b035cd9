// Tests of the Work command: every box it shows with its text, caption and flags, what is
// left on disk, and the progress bar, Ok button and cursor before, during and after a run.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app_test_support.h"
#include "main_state.h"

namespace fs = std::filesystem;

namespace {

// Drives the Work command through the main window and checks, in order, every box it shows, the
// bytes left in the output file, and an input left unchanged. Each WorkRow describes one press of
// Ok. Prepare builds files under Root, and the fields are set to the row's paths. RunWork is then
// given the buttons that answer the boxes in turn and returns what each box showed. The text
// constants give the expected output: two long lines joined into one, the blank line and the short
// line kept, and every line ending in CRLF whatever the input used. RunWatcher records the
// window's state at each repaint of the progress bar, so later tests can check the wait cursor,
// the pressed Ok and the bar during and after a run.
const std::string LONG_A = "one two three four five six seven eight nine ten eleven twelve";
const std::string LONG_B = "thirteen fourteen fifteen sixteen seventeen eighteen nineteen";
// LONG_A and LONG_B, which stand on consecutive input lines, become one line joined by a blank.
// Following TEXT_LF through: its four lines become three, each ending in CRLF.
const std::string JOINED = LONG_A + " " + LONG_B + "\r\n\r\nshort line\r\n";
const std::string TEXT_LF = LONG_A + "\n" + LONG_B + "\n\nshort line\n";
const std::string TEXT_CRLF = LONG_A + "\r\n" + LONG_B + "\r\n\r\nshort line\r\n";
const std::string PREVIOUS = "previous output\r\n";

// Gives two lines of 1000 characters each, 200 copies of "word ", which the run reports as too
// long.
std::string TooLongLines() {
  std::string line;
  while (line.size() < 1000) line += "word ";
  return line + "\n" + line + "\n";
}

// SAME_NAME is shown in place of a run. Rows that expect it have Ran false, so their bar stays at
// 0.
const BoxSeen SAME_NAME = ReportBox("ERROR", "Output filename is same as input filename.");
const BoxSeen FINISHED = ReportBox("WBLOKKA", "Reformatting finished.");
BoxSeen Failed(const char* text) {
  return ReportBox("REFORMATTING FAILED", text);
}

// One press of Ok: the files as they stand before, the paths in the fields, the buttons that
// answer the boxes, and what must be seen and left.
struct WorkRow {
  const char* Name;
  std::function<void(const std::string& root)> Prepare;
  const char* Input;   // in Root, unless it starts with "/"
  const char* Output;  // in Root, unless it starts with "/"
  std::vector<std::string> Answers;
  std::vector<BoxSeen> Boxes;
  std::optional<std::string> OutputAfter;  // nullopt: no such regular file afterwards
  bool Ran;                                // the engine ran: the bar stands at 100
};

void Write(const std::string& path, const std::string& bytes) {
  // Binary mode writes the bytes exactly as given, so the LF input keeps its bare line ends.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string InRoot(const std::string& root, const char* path) {
  // A path starting with / is taken as it is, and any other is joined to root. So "sub/../in.txt"
  // becomes root/sub/../in.txt, with the dot-dot left for the run to resolve.
  return path[0] == '/' ? path : root + "/" + path;
}

void PrintTo(const WorkRow& row, std::ostream* out) {
  *out << row.Name;
}

class WorkCommand : public BlokkaTest, public testing::WithParamInterface<WorkRow> {};

TEST_P(WorkCommand, shows_its_boxes_and_leaves_the_files) {
  const WorkRow& row = GetParam();
  row.Prepare(Root);
  std::string input = InRoot(Root, row.Input);
  std::string output = InRoot(Root, row.Output);
  std::optional<std::string> inputBefore;
  // The input's bytes are kept only when it is a regular file. Rows with a missing input or a
  // folder as input skip the check that the input is unchanged.
  if (fs::is_regular_file(input)) inputBefore = ReadBytes(input);
  Start(input);
  // Start has already filled both fields. The row's paths are written over them, and the asserts
  // confirm that the window took both.
  SetDlgItemText(Window, IDC_INPUT, input.c_str());
  SetDlgItemText(Window, IDC_OUTPUT, output.c_str());
  ASSERT_EQ(InputPath, input);
  ASSERT_EQ(OutputPath, output);

  std::vector<BoxSeen> boxes = RunWork(row.Answers);

  EXPECT_EQ(boxes, row.Boxes);
  EXPECT_TRUE(MainAlive()) << "Ok never closes the main window";
  EXPECT_EQ(InputPath, input) << "the command changes neither path";
  EXPECT_EQ(OutputPath, output);
  if (row.OutputAfter) {
    EXPECT_EQ(ReadBytes(output), *row.OutputAfter);
  } else {
    // symlink_status does not follow links, so only a regular file standing at the output path
    // itself fails this check.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(output)));
  }
  if (inputBefore) {
    EXPECT_EQ(ReadBytes(input), *inputBefore) << "the input is never changed";
  }
  HWND bar = GetDlgItem(Window, IDC_PROGRESS);
  EXPECT_FALSE(IsWindowEnabled(bar));
  // Rows in which the engine ran leave the bar at 100. Rows stopped at a box before the engine
  // leave it at 0.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), row.Ran ? 100 : 0);
  // Ok must not be left drawn as pressed once the command returns.
  EXPECT_FALSE(qobject_cast<QPushButton*>(WidgetOf(Window, IDOK))->isDown());
}

// These Prepare helpers are shared by several rows. InputAndOutput also leaves a previous output
// behind, so the overwrite question is asked.
auto Nothing = [](const std::string&) {};
auto InputLf = [](const std::string& root) { Write(root + "/in.txt", TEXT_LF); };
auto InputAndOutput = [](const std::string& root) {
  Write(root + "/in.txt", TEXT_LF);
  Write(root + "/in.blk", PREVIOUS);
};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boxes, WorkCommand,
    testing::Values(
        WorkRow{"same_name", InputLf, "in.txt", "in.txt", {"OK"}, {SAME_NAME}, TEXT_LF, false},
        WorkRow{"same_name_case_only", InputLf, "in.txt", "IN.TXT", {"OK"}, {SAME_NAME}, std::nullopt, false},
        WorkRow{"same_name_not_existing", Nothing, "gone.txt", "GONE.txt", {"OK"}, {SAME_NAME},
                std::nullopt, false},
        WorkRow{"same_name_not_existing_in_another_case_of_an_accented_letter", Nothing,
                "gon\xc3\xa9.txt", "GON\xc3\x89.TXT", {"OK"}, {SAME_NAME}, std::nullopt, false},
        WorkRow{"same_file_through_a_link",
                [](const std::string& root) {
                  Write(root + "/in.txt", TEXT_LF);
                  // The link points at the input, so the output names the same file under another
                  // name.
                  fs::create_symlink(root + "/in.txt", root + "/link.txt");
                },
                "in.txt", "link.txt", {"OK"}, {SAME_NAME}, TEXT_LF, false},
        WorkRow{"same_file_through_dot_dot",
                [](const std::string& root) {
                  Write(root + "/in.txt", TEXT_LF);
                  // sub exists so that sub/../in.txt resolves to in.txt itself.
                  fs::create_directory(root + "/sub");
                },
                "in.txt", "sub/../in.txt", {"OK"}, {SAME_NAME}, TEXT_LF, false},
        WorkRow{"same_file_in_another_case_of_an_accented_letter", [](const std::string& root) {
                  Write(root + "/caf\xc3\xa9.txt", TEXT_LF);
                },
                "caf\xc3\xa9.txt", "caf\xc3\x89.txt", {"OK"}, {SAME_NAME}, std::nullopt, false},
        WorkRow{"overwrite_yes", InputAndOutput, "in.txt", "in.blk", {"Yes", "OK"},
                {OverwriteQuestion(), FINISHED}, JOINED, true},
        WorkRow{"overwrite_no_changes_nothing", InputAndOutput, "in.txt", "in.blk", {"No"},
                {OverwriteQuestion()}, PREVIOUS, false},
        WorkRow{"overwrite_asked_for_other_case", [](const std::string& root) {
                  // The output differs from the existing in.blk only in case. The question is
                  // still asked, and the existing file is the one written, so no regular file is
                  // expected under the upper-case name.
                  Write(root + "/in.txt", TEXT_LF);
                  Write(root + "/in.blk", PREVIOUS);
                },
                "in.txt", "IN.BLK", {"Yes", "OK"}, {OverwriteQuestion(), FINISHED}, std::nullopt,
                true},
        WorkRow{"missing_input", Nothing, "missing.txt", "missing.blk", {"OK"},
                {Failed("Cannot open input file.")}, std::nullopt, true},
        WorkRow{"directory_as_input", [](const std::string& root) { fs::create_directory(root + "/dir.txt"); },
                "dir.txt", "dir.blk", {"OK"}, {Failed("Cannot open input file.")}, std::nullopt, true},
        WorkRow{"directory_as_output", [](const std::string& root) {
                  Write(root + "/in.txt", TEXT_LF);
                  // out is a folder. As an existing path it raises the overwrite question, and
                  // opening it for writing then fails.
                  fs::create_directory(root + "/out");
                },
                "in.txt", "out", {"Yes", "OK"}, {OverwriteQuestion(), Failed("Cannot open output file.")},
                std::nullopt, true},
        WorkRow{"output_in_missing_folder", InputLf, "in.txt", "nowhere/out.blk", {"OK"},
                {Failed("Cannot open output file.")}, std::nullopt, true},
        WorkRow{"lines_too_long_deletes_output", [](const std::string& root) {
                  // Both lines are too long. The output file opened for the run is deleted again,
                  // so none is left.
                  Write(root + "/in.txt", TooLongLines());
                },
                "in.txt", "in.blk", {"OK"},
                {Failed("Input file's lines are too long.\nProbably the file is already processed.\n"
                        "Output file has been deleted.")},
                std::nullopt, true},
        WorkRow{"empty_input", [](const std::string& root) { Write(root + "/in.txt", ""); },
                "in.txt", "in.blk", {"OK"}, {Failed("Error in reading input file.")}, "", true},
        WorkRow{"success_lf", InputLf, "in.txt", "in.blk", {"OK"}, {FINISHED}, JOINED, true},
        WorkRow{"success_crlf", [](const std::string& root) { Write(root + "/in.txt", TEXT_CRLF); },
                "in.txt", "in.blk", {"OK"}, {FINISHED}, JOINED, true},
        WorkRow{"blanks_in_paths", [](const std::string& root) {
                  // Blanks stand in both the folder name and the file name. Each is used as one
                  // whole path.
                  fs::create_directory(root + "/my texts");
                  Write(root + "/my texts/notes part1.txt", TEXT_LF);
                },
                "my texts/notes part1.txt", "my texts/notes part1.blk", {"OK"}, {FINISHED}, JOINED, true},
        WorkRow{"non_ascii_bytes_in_paths", [](const std::string& root) {
                  Write(root + "/\xc3\xbc\x62\x65r \xe9t\xe9.txt", TEXT_LF);
                },
                "\xc3\xbc\x62\x65r \xe9t\xe9.txt", "\xc3\xbc\x62\x65r \xe9t\xe9.blk", {"OK"}, {FINISHED},
                JOINED, true}),
    [](const testing::TestParamInfo<WorkRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(BlokkaTest, write_error_on_a_full_device_is_reported) {
  WriteFile("in.txt", TEXT_LF);
  Start(At("in.txt"));
  // /dev/full opens but fails every write. As an existing path it raises the overwrite question
  // first.
  SetDlgItemText(Window, IDC_OUTPUT, "/dev/full");
  std::vector<BoxSeen> boxes = RunWork({"Yes", "OK"});
  EXPECT_EQ(boxes,
            (std::vector<BoxSeen>{OverwriteQuestion(), Failed("Error in writing output file.")}));
  EXPECT_TRUE(fs::exists("/dev/full")) << "a device is never deleted";
}

TEST_F(BlokkaTest, overwrite_of_another_case_writes_the_existing_file) {
  WriteFile("in.txt", TEXT_LF);
  WriteFile("in.blk", PREVIOUS);
  Start(At("in.txt"));
  // Start derived the output as the upper-case IN.BLK, which differs from the file on disk only in
  // case.
  EXPECT_EQ(OutputPath.substr(OutputPath.size() - 7), "/IN.BLK");
  EXPECT_EQ(RunWork({"Yes", "OK"}), (std::vector<BoxSeen>{OverwriteQuestion(), FINISHED}));
  EXPECT_EQ(ReadBytes(At("in.blk")), JOINED);
  // The existing lower-case file was written, and no second file in upper case was created beside
  // it.
  EXPECT_FALSE(fs::exists(At("IN.BLK")));
}

TEST_F(BlokkaTest, both_paths_empty_are_the_same_name) {
  Start("");
  SetDlgItemText(Window, IDC_INPUT, "");
  SetDlgItemText(Window, IDC_OUTPUT, "");
  // Two empty paths count as the same name, so the run never starts.
  EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{SAME_NAME}));
}

TEST_F(BlokkaTest, blk_input_gives_the_same_name_at_start) {
  WriteFile("README.BLK", TEXT_LF);
  Start(At("README.BLK"));
  // README.BLK derives to itself, so the same-name box comes at the first press of Ok.
  EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{SAME_NAME}));
}

TEST_F(BlokkaTest, paths_of_three_hundred_characters_are_used_whole) {
  // A folder and a file name of 150 characters each, joined under Root with the extension, make a
  // path longer than 300 characters.
  std::string folder = std::string(150, 'f');
  std::string name = std::string(150, 'n');
  fs::create_directory(At(folder));
  WriteFile(folder + "/" + name + ".txt", TEXT_LF);
  std::string input = At(folder + "/" + name + ".txt");
  ASSERT_GT(input.size(), 300u);
  Start(input);
  EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{FINISHED}));
  std::string upper = name;
  AnsiUpper(upper.data());
  EXPECT_EQ(ReadBytes(At(folder + "/" + upper + ".BLK")), JOINED)
      << "created in the folder found without regard to case, under the name as shown";
}

// The state of the window at one moment of a run.
struct Moment {
  bool BarEnabled;  // its own state: a modal box disables the whole main window meanwhile
  int BarPosition;
  bool OkDown;
  bool OkEnabled;
  Qt::CursorShape Cursor;  // Qt::ArrowCursor without an override
  // The defaulted equality compares all five fields, so each EXPECT_EQ on a Moment checks the
  // whole state at once.
  bool operator==(const Moment&) const = default;
};
void PrintTo(const Moment& m, std::ostream* out) {
  *out << "{bar " << (m.BarEnabled ? "enabled" : "disabled") << " at " << m.BarPosition << ", ok "
       << (m.OkDown ? "down" : "up") << (m.OkEnabled ? "" : " disabled") << ", cursor " << m.Cursor
       << "}";
}

// Records the window's state each time the progress bar is painted: inside the engine's call
// of the progress seam, since the seam repaints before it returns.
class RunWatcher : public QObject {
 public:
  RunWatcher(HWND window) : Window(window), Bar(GetDlgItem(window, IDC_PROGRESS)) {
    // The filter is installed on the bar's own widget, so every paint of the bar records a Moment.
    GetWindowWidget(Bar)->installEventFilter(this);
  }
  Moment Now() const {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    auto* ok = qobject_cast<QPushButton*>(WidgetOf(Window, IDOK));
    QWidget* main = GetWindowWidget(Window);
    // isEnabledTo(main) reports the bar's and Ok's own enabled state, leaving aside that a modal
    // box disables the whole main window.
    return {GetWindowWidget(Bar)->isEnabledTo(main), GetScrollPos(Bar, SB_CTL), ok->isDown(),
            ok->isEnabledTo(main), cursor ? cursor->shape() : Qt::ArrowCursor};
  }
  std::vector<Moment> Painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted.push_back(Now());
    // Returning false lets the paint go ahead; the filter only watches.
    return false;
  }

 private:
  HWND Window;
  HWND Bar;
};

TEST_F(BlokkaTest, run_shows_wait_cursor_pressed_ok_and_moving_bar_then_restores) {
  std::string big;
  // 4000 long lines, with a blank line after every tenth, make a run long enough for the bar to be
  // repainted many times.
  for (int i = 0; i < 4000; ++i) big += LONG_A + "\n" + (i % 10 == 9 ? "\n" : "");
  WriteFile("big.txt", big);
  Start(At("big.txt"));
  QCoreApplication::processEvents();
  RunWatcher watcher(Window);
  // This is the idle state: the bar disabled at 0, Ok up and enabled, and no override cursor.
  const Moment idle{false, 0, false, true, Qt::ArrowCursor};
  EXPECT_EQ(watcher.Now(), idle);

  Moment atBox{};
  {
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* box) {
      atBox = watcher.Now();
      ClickMessageBoxButton(box, "OK");
    });
    // Paints recorded before Ok is pressed are dropped, so only the run's own paints are checked.
    watcher.Painted.clear();
    Click(IDOK);
  }

  ASSERT_GE(watcher.Painted.size(), 50u) << "the bar is repainted as the engine moves it";
  int last = 0;
  for (const Moment& moment : watcher.Painted) {
    if (moment.BarPosition == 100 && !moment.OkDown) break;  // the position 100 of the end
    EXPECT_TRUE(moment.BarEnabled);
    EXPECT_TRUE(moment.OkDown) << "pressed for the whole run";
    EXPECT_TRUE(moment.OkEnabled) << "the pressed button stays enabled";
    EXPECT_EQ(moment.Cursor, Qt::WaitCursor);
    // The window is repainted during the run as well, so a position may be painted twice.
    EXPECT_GE(moment.BarPosition, last) << "the bar never moves back";
    last = moment.BarPosition;
  }
  EXPECT_EQ(atBox, (Moment{true, 100, false, true, Qt::ArrowCursor}))
      << "full, released and restored while the box is shown";
  EXPECT_EQ(watcher.Now(), (Moment{false, 100, false, true, Qt::ArrowCursor}))
      << "disabled once the box is closed";
}

// A failed run still shows the bar full while its box is up. The bar is disabled once the box is
// closed.
TEST_F(BlokkaTest, failed_run_shows_a_full_bar_with_its_box) {
  Start(At("missing.txt"));
  RunWatcher watcher(Window);
  Moment atBox{};
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    atBox = watcher.Now();
    ClickMessageBoxButton(box, "OK");
  });
  Click(IDOK);
  EXPECT_EQ(atBox, (Moment{true, 100, false, true, Qt::ArrowCursor}));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window, IDC_PROGRESS)));
}

// Answering No stops before the engine starts. The question is seen in the idle state, and
// everything is still idle afterwards.
TEST_F(BlokkaTest, answer_no_leaves_cursor_button_and_bar_as_they_were) {
  WriteFile("in.txt", TEXT_LF);
  WriteFile("in.blk", PREVIOUS);
  Start(At("in.txt"));
  RunWatcher watcher(Window);
  Moment atQuestion{};
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    atQuestion = watcher.Now();
    ClickMessageBoxButton(box, "No");
  });
  Click(IDOK);
  const Moment idle{false, 0, false, true, Qt::ArrowCursor};
  EXPECT_EQ(atQuestion, idle);
  EXPECT_EQ(watcher.Now(), idle);
  EXPECT_EQ(ReadBytes(At("in.blk")), PREVIOUS);
}

TEST_F(BlokkaTest, enter_answers_yes_at_the_overwrite_question) {
  WriteFile("in.txt", TEXT_LF);
  WriteFile("in.blk", PREVIOUS);
  Start(At("in.txt"));
  std::vector<BoxSeen> boxes;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    // The answers are used in order: this one answers the overwrite question, and the next answers
    // the report.
    boxes.push_back(SeeBox(box));
    // Return presses the box's default button, which the expected boxes show to be Yes at the
    // question and OK at the report.
    QTest::keyClick(box, Qt::Key_Return);
  });
  answerer.Then([&](QWidget* box) {
    boxes.push_back(SeeBox(box));
    QTest::keyClick(box, Qt::Key_Return);
  });
  Click(IDOK);
  EXPECT_EQ(boxes, (std::vector<BoxSeen>{OverwriteQuestion(), FINISHED}));
  EXPECT_EQ(ReadBytes(At("in.blk")), JOINED);
}

TEST_F(BlokkaTest, ok_again_after_a_failure_starts_over) {
  // in.txt does not exist yet, so the first press fails at opening the input.
  Start(At("in.txt"));
  EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{Failed("Cannot open input file.")}));
  WriteFile("in.txt", TEXT_LF);
  EXPECT_EQ(RunWork({"OK"}), (std::vector<BoxSeen>{FINISHED}));
  // The second run created IN.BLK, so the third press finds it and asks whether to overwrite it.
  EXPECT_EQ(RunWork({"Yes", "OK"}), (std::vector<BoxSeen>{OverwriteQuestion(), FINISHED}));
  // The output was named IN.BLK, derived from the upper-cased input field.
  EXPECT_EQ(ReadBytes(At("IN.BLK")), JOINED);
}

}  // namespace
