// The engine between open files: the checks before a run (a folder as input, one file at both
// ends), what a failed run tells about the output it leaves, full devices and file-size limits,
// read errors, and runs one after another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "reformat.h"
#include "test_files.h"

namespace {

// Two lines followed by an empty line; it is the input for most runs here, and a refused run must
// leave exactly these bytes in the input file.
const std::string PARAGRAPH = Words(60) + "\n" + Words(70, 'k') + "\n\n";

// A descriptor closed when the test ends.
class Opened {
 public:
  // The mode 0666 matters only when O_CREAT is passed; a failed open leaves fd_ at -1, which the
  // destructor skips.
  Opened(const std::string& path, int flags) : fd_(open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  // Takes ownership of an already open descriptor, such as a pipe end, a socket or a MemoryFile.
  explicit Opened(int fd) : fd_(fd) {}
  ~Opened() {
    if (fd_ >= 0) close(fd_);
  }
  // Copies are deleted so that each descriptor is closed exactly once.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  int Fd() const { return fd_; }
  // The engine gets the descriptor as one end of a run, while this object still closes it when the
  // test ends.
  FileEnd End() const { return FileEnd::Descriptor(fd_); }

 private:
  int fd_;
};

class Files : public testing::Test {
 protected:
  std::string In() const { return dir_.File("in.txt"); }
  std::string Out() const { return dir_.File("out.blk"); }
  // Each test gets a fresh folder, so In() and Out() never hold bytes left by another test.
  TempDir dir_;
};

TEST_F(Files, CheckInputRefusesFolderAndClosedDescriptor) {
  WriteBytes(In(), PARAGRAPH);
  Opened file(In(), O_RDONLY);
  Opened folder(dir_.Path(), O_RDONLY | O_DIRECTORY);
  int reason = -1;
  EXPECT_TRUE(CheckInput(file.Fd(), &reason));
  // A successful check leaves the reason as the caller set it.
  EXPECT_EQ(reason, -1);
  EXPECT_FALSE(CheckInput(folder.Fd(), &reason));
  EXPECT_EQ(reason, EISDIR);
  EXPECT_FALSE(CheckInput(-1, &reason));
  EXPECT_EQ(reason, EBADF);
}

// The output is opened but must stay unwritten: outputIncomplete false shows the refusal came
// before any output.
TEST_F(Files, FolderAsInputIsRefusedBeforeTheOutputIsWritten) {
  Opened folder(dir_.Path(), O_RDONLY | O_DIRECTORY);
  Opened out(Out(), O_WRONLY | O_CREAT);
  RunReport report;
  EXPECT_EQ(ReformatFile(nullptr, folder.End(), out.End(), {}, &report), RF_CANT_OPEN_INPUT);
  EXPECT_EQ(report.systemError, EISDIR);
  EXPECT_FALSE(report.outputIncomplete);
}

TEST_F(Files, SameFileUnderAnotherNameIsRefusedUntouched) {
  WriteBytes(In(), PARAGRAPH);
  // Each link gives in.txt a second name; "sub" exists only so the dotted path can pass through it
  // and back.
  symlink(In().c_str(), dir_.File("link.txt").c_str());
  link(In().c_str(), dir_.File("hard.txt").c_str());
  mkdir(dir_.File("sub").c_str(), 0755);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Changing into the folder lets the bare name "in.txt" reach the same file; the old folder is
  // restored at the end of the loop.
  ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
  struct Name {
    const char* what;
    std::string path;
  };
  for (const Name& other :
       {Name{"symlink", dir_.File("link.txt")}, Name{"hard link", dir_.File("hard.txt")},
        Name{"relative", "in.txt"}, Name{"dotted", dir_.Path() + "/./sub/../in.txt"}}) {
    SCOPED_TRACE(other.what);
    EXPECT_TRUE(NameSameFile(In().c_str(), other.path.c_str()));
    Opened in(In(), O_RDONLY);
    EXPECT_TRUE(NameOneFile(in.Fd(), other.path.c_str()));
    // O_WRONLY without O_TRUNC, so opening the output does not change the input's bytes.
    Opened out(other.path, O_WRONLY);
    EXPECT_TRUE(NameOneFile(in.Fd(), out.Fd()));
    RunReport report;
    // Set to -1 so that reading 0 afterwards proves the engine wrote it.
    report.systemError = -1;
    EXPECT_EQ(ReformatFile(nullptr, in.End(), out.End(), {}, &report), RF_CANT_OPEN_OUTPUT);
    EXPECT_EQ(report.systemError, 0);
    EXPECT_EQ(ReadBytes(In()), PARAGRAPH);
  }
  ASSERT_EQ(chdir(cwd), 0);
  // out.blk is never created in this test, so this compares the input with a name that does not
  // exist.
  EXPECT_FALSE(NameSameFile(In().c_str(), Out().c_str()));
  Opened in(In(), O_RDONLY);
  EXPECT_FALSE(NameOneFile(in.Fd(), Out().c_str()));
}

// Only a regular file can be read and overwritten at once: the two ends of one pipe, or one
// terminal, are no conflict.
TEST_F(Files, PipeAtBothEndsIsNoConflict) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  Opened reading(pipeEnds[0]), writing(pipeEnds[1]);
  EXPECT_FALSE(NameOneFile(reading.Fd(), writing.Fd()));
}

TEST_F(Files, FullDeviceGivesWriteErrorWithItsReason) {
  WriteBytes(In(), PARAGRAPH);
  Opened in(In(), O_RDONLY);
  // Every write to /dev/full fails with ENOSPC, so the first write of output fails.
  Opened full("/dev/full", O_WRONLY);
  RunReport report;
  EXPECT_EQ(ReformatFile(nullptr, in.End(), full.End(), {}, &report), RF_WRITE_ERROR);
  EXPECT_EQ(report.systemError, ENOSPC);
  EXPECT_TRUE(report.outputIncomplete);
  // The engine keeps the partial output; deleting it is left to the caller.
  EXPECT_EQ(report.fate, OutputFate::KEPT);
}

TEST_F(Files, WriteBeyondFileSizeLimitIsAWriteError) {
  std::string text;
  while (text.size() < 300'000) text += PARAGRAPH;
  WriteBytes(In(), text);
  Opened in(In(), O_RDONLY);
  Opened out(Out(), O_WRONLY | O_CREAT);
  RunReport report;
  int code;
  {
    // The block limits the file size only during the run, not during the checks after it.
    FileSizeLimit limit(100'000);
    ASSERT_TRUE(limit.Applied());
    code = ReformatFile(nullptr, in.End(), out.End(), {}, &report);
  }
  EXPECT_EQ(code, RF_WRITE_ERROR);
  EXPECT_EQ(report.systemError, EFBIG);
  EXPECT_TRUE(report.outputIncomplete);
}

// A stream socket whose peer closes with data left unread reports ECONNRESET to the reader once
// the data sent before is consumed: a real read error after the first lines.
TEST_F(Files, ReadErrorAfterFirstLineLeavesAnIncompleteOutput) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  Opened reading(pair[0]);
  // This byte goes to pair[1] and is never read there, so closing pair[1] resets the connection.
  ASSERT_EQ(write(pair[0], "x", 1), 1);  // left unread by the engine's end
  std::string text = "first line\n" + PARAGRAPH;
  ASSERT_EQ(write(pair[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Closing now means the engine reads the sent text first, then gets the reset.
  close(pair[1]);
  Opened out(Out(), O_WRONLY | O_CREAT);
  RunReport report;
  EXPECT_EQ(ReformatFile(nullptr, reading.End(), out.End(), {}, &report), RF_READ_ERROR);
  EXPECT_EQ(report.systemError, ECONNRESET);
  EXPECT_TRUE(report.outputIncomplete);
}

TEST_F(Files, ReadErrorAtOnceLeavesWhatAnEmptyInputLeaves) {
  // Reading /proc/self/mem from offset 0 fails because that address is unmapped, so the very first
  // read fails.
  Opened in("/proc/self/mem", O_RDONLY);
  Opened out(Out(), O_WRONLY | O_CREAT);
  RunReport report;
  EXPECT_EQ(ReformatFile(nullptr, in.End(), out.End(), {}, &report), RF_READ_ERROR);
  EXPECT_FALSE(report.outputIncomplete);
  EXPECT_EQ(ReadBytes(Out()), "");
}

// What a run tells on in-memory files: the system's reason, and whether the output is part of a
// result. The engine deletes nothing.
struct ReportCase {
  const char* name;
  std::string bytes;
  // The expected return of ReformatFile, and the expected outputIncomplete.
  int code;
  bool incomplete;
};

// Lets gtest name a failing row by its name instead of printing its bytes.
void PrintTo(const ReportCase& row, std::ostream* os) {
  *os << row.name;
}

class RunReports : public testing::TestWithParam<ReportCase> {};

TEST_P(RunReports, TellReasonAndIncompleteOutput) {
  const ReportCase& c = GetParam();
  Opened in(MemoryFile(c.bytes)), out(MemoryFile(""));
  RunReport report;
  // Both fields start at values the engine must overwrite: systemError 0 and fate KEPT.
  report.systemError = -1;
  report.fate = OutputFate::DELETED;
  EXPECT_EQ(ReformatFile(nullptr, in.End(), out.End(), {}, &report), c.code);
  // If the reason is not 0, strerror shows it in the failure message.
  EXPECT_EQ(report.systemError, 0) << strerror(report.systemError);
  EXPECT_EQ(report.outputIncomplete, c.incomplete);
  EXPECT_EQ(report.fate, OutputFate::KEPT);
}

// Test names come from the rows' names; the row of 990 words on one line gets RF_LINES_TOO_LONG,
// yet part of a result is written.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RunReports,
    testing::Values(ReportCase{"too_long_lines_leave_part_of_a_result", Words(990) + "\nx\n",
                               RF_LINES_TOO_LONG, true},
                    ReportCase{"success_tells_nothing", PARAGRAPH, RF_DONE, false},
                    ReportCase{"empty_input_is_no_error", "", RF_EMPTY_INPUT, false}),
    [](const testing::TestParamInfo<ReportCase>& row) { return std::string(row.param.name); });

TEST_F(Files, RunsOneAfterAnotherAreIndependent) {
  std::string first;
  // The first run is 2000 lines of 60 to 89 words each, so it is large enough to leave state
  // behind if runs shared any.
  for (int i = 0; i < 2000; ++i) first += Words(60 + i % 30, 'a') + "\n";
  EXPECT_EQ(ReformatInMemory(first).code, RF_DONE_IN_RUN);
  RunResult second = ReformatInMemory(Words(55, 'm') + "\n" + Words(55, 'n') + "\n");
  EXPECT_EQ(second.code, RF_DONE_IN_RUN);
  // The second output must hold only its own two lines, joined, with nothing from the first run.
  EXPECT_EQ(second.output, Joined(Words(55, 'm') + " " + Words(55, 'n')));
}

class CountingBar : public ProgressBar {
 public:
  void SetPos(int percent) override {
    // Starting last at 0 means the first position must be at least 1, and each later one must be
    // higher.
    EXPECT_GT(percent, last);
    EXPECT_LE(percent, 100);
    last = percent;
  }
  int last = 0;
};

TEST_F(Files, ProgressStartsAtOneAndEndsFull) {
  std::string text;
  while (text.size() < 100'000) text += PARAGRAPH;
  Opened in(MemoryFile(text)), out(MemoryFile(""));
  CountingBar bar;
  EXPECT_EQ(ReformatFile(&bar, in.End(), out.End()), RF_DONE);
  // A 100,000-byte input must finish at exactly 100.
  EXPECT_EQ(bar.last, 100);

  Opened empty(MemoryFile("")), emptyOut(MemoryFile(""));
  CountingBar emptyBar;
  EXPECT_EQ(ReformatFile(&emptyBar, empty.End(), emptyOut.End()), RF_EMPTY_INPUT);
  // An empty input moves the bar only to its starting position, 1.
  EXPECT_EQ(emptyBar.last, 1);
}

}  // namespace
