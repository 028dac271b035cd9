// The window's files around a run: what each failure leaves on disk, the same file under two
// names, full devices and file-size limits, and the truth of what the report says was deleted.
#include "named_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "test_files.h"

namespace {

const std::string PARAGRAPH = Words(60) + "\n" + Words(70, 'k') + "\n\n";
const std::string TOO_LONG = Words(990) + "\nx\n";

class NamedFiles : public testing::Test {
 protected:
  std::string In() const { return dir_.File("in.txt"); }
  std::string Out() const { return dir_.File("out.blk"); }
  int Run(const std::string& in, const std::string& out) {
    return ReformatNamedFiles(nullptr, in.c_str(), out.c_str());
  }
  TempDir dir_;
};

TEST_F(NamedFiles, MissingInputTouchesNoOutput) {
  EXPECT_EQ(Run(dir_.File("missing.txt"), Out()), RF_CANT_OPEN_INPUT);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(NamedFiles, DirectoryAsInputIsRefused) {
  EXPECT_EQ(Run(dir_.Path(), Out()), RF_CANT_OPEN_INPUT);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(NamedFiles, OutputThatCannotBeCreatedIsReported) {
  WriteBytes(In(), PARAGRAPH);
  mkdir(dir_.File("sub").c_str(), 0755);
  EXPECT_EQ(Run(In(), dir_.File("sub")), RF_CANT_OPEN_OUTPUT);
  EXPECT_EQ(Run(In(), dir_.File("nowhere/out.blk")), RF_CANT_OPEN_OUTPUT);
  EXPECT_EQ(ReadBytes(In()), PARAGRAPH);
}

// The output is opened before the engine can tell that it is the input: it must not have been
// emptied by then.
TEST_F(NamedFiles, SameFileUnderAnotherNameIsRefusedUntouched) {
  WriteBytes(In(), PARAGRAPH);
  symlink(In().c_str(), dir_.File("link.txt").c_str());
  link(In().c_str(), dir_.File("hard.txt").c_str());
  for (const std::string& other : {dir_.File("link.txt"), dir_.File("hard.txt"), In()}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(Run(In(), other), RF_CANT_OPEN_OUTPUT);
    EXPECT_EQ(Run(other, In()), RF_CANT_OPEN_OUTPUT);
    EXPECT_EQ(ReadBytes(In()), PARAGRAPH);
  }
}

TEST_F(NamedFiles, TooLongLinesDeleteOutputAlsoAfterBlocksWereWritten) {
  std::string text;
  while (text.size() < 200'000) text += PARAGRAPH;
  WriteBytes(In(), text + std::string(100'000, 'x') + "\n");
  WriteBytes(Out(), "old content");
  EXPECT_EQ(Run(In(), Out()), RF_LINES_TOO_LONG);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(NamedFiles, EmptyInputLeavesEmptyOutput) {
  WriteBytes(In(), "");
  WriteBytes(Out(), "old content");
  EXPECT_EQ(Run(In(), Out()), RF_EMPTY_INPUT);
  EXPECT_TRUE(Exists(Out()));
  EXPECT_EQ(ReadBytes(Out()), "");
}

TEST_F(NamedFiles, ShorterOutputLeavesNoStaleTail) {
  WriteBytes(In(), "a\n");
  WriteBytes(Out(), std::string(5000, 'z'));
  EXPECT_EQ(Run(In(), Out()), RF_DONE);
  EXPECT_EQ(ReadBytes(Out()), "a\r\n");
}

TEST_F(NamedFiles, FullDeviceGivesWriteErrorAndIsNotDeleted) {
  WriteBytes(In(), PARAGRAPH);
  EXPECT_EQ(Run(In(), "/dev/full"), RF_WRITE_ERROR);
  struct stat st;
  EXPECT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(NamedFiles, WriteBeyondFileSizeLimitDeletesIncompleteOutput) {
  std::string text;
  while (text.size() < 300'000) text += PARAGRAPH;
  WriteBytes(In(), text);
  int code;
  {
    FileSizeLimit limit(100'000);
    ASSERT_TRUE(limit.Applied());
    code = Run(In(), Out());
  }
  EXPECT_EQ(code, RF_WRITE_ERROR);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(NamedFiles, OutputThroughSymlinkDeletesTheIncompleteTarget) {
  WriteBytes(In(), TOO_LONG);
  symlink(Out().c_str(), dir_.File("via-link.blk").c_str());
  EXPECT_EQ(Run(In(), dir_.File("via-link.blk")), RF_LINES_TOO_LONG);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(NamedFiles, ReadErrorAtOnceLeavesEmptyOutput) {
  EXPECT_EQ(Run("/proc/self/mem", Out()), RF_READ_ERROR);
  EXPECT_EQ(ReadBytes(Out()), "");
  EXPECT_TRUE(Exists(Out()));
}

TEST_F(NamedFiles, OutputIsCreatedWithOrdinaryPermissions) {
  WriteBytes(In(), "a\n");
  mode_t old = umask(022);
  EXPECT_EQ(Run(In(), Out()), RF_DONE);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(Out().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// What a failed run tells: the system's reason, and what became of the output.
struct ReportCase {
  const char* name;
  std::string input;   // a path under the test's folder, written with bytes unless "missing"
  std::string output;  // likewise; "/dev/full" as it is
  std::string bytes;   // what the input holds
  int code;
  int systemError;
  OutputFate fate;
};

void PrintTo(const ReportCase& row, std::ostream* os) {
  *os << row.name;
}

class NamedFileReports : public testing::TestWithParam<ReportCase> {
 protected:
  TempDir dir_;
};

TEST_P(NamedFileReports, TellReasonAndFate) {
  const ReportCase& c = GetParam();
  std::string in = c.input == "." ? dir_.Path() : dir_.File(c.input);
  if (c.input == "in.txt") WriteBytes(in, c.bytes);
  std::string out = c.output[0] == '/' ? c.output : dir_.File(c.output);
  RunReport report;
  report.systemError = -1;
  EXPECT_EQ(ReformatNamedFiles(nullptr, in.c_str(), out.c_str(), &report), c.code);
  EXPECT_EQ(report.systemError, c.systemError) << strerror(report.systemError);
  EXPECT_EQ(report.fate, c.fate);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, NamedFileReports,
    testing::Values(ReportCase{"missing_input", "missing.txt", "out.blk", "", RF_CANT_OPEN_INPUT,
                               ENOENT, OutputFate::KEPT},
                    ReportCase{"directory_input", ".", "out.blk", "", RF_CANT_OPEN_INPUT, EISDIR,
                               OutputFate::KEPT},
                    ReportCase{"output_in_missing_folder", "in.txt", "nowhere/out.blk", PARAGRAPH,
                               RF_CANT_OPEN_OUTPUT, ENOENT, OutputFate::KEPT},
                    ReportCase{"output_is_the_input", "in.txt", "in.txt", PARAGRAPH,
                               RF_CANT_OPEN_OUTPUT, 0, OutputFate::KEPT},
                    ReportCase{"full_device_is_never_deleted", "in.txt", "/dev/full", PARAGRAPH,
                               RF_WRITE_ERROR, ENOSPC, OutputFate::KEPT},
                    ReportCase{"too_long_lines_delete_the_output", "in.txt", "out.blk", TOO_LONG,
                               RF_LINES_TOO_LONG, 0, OutputFate::DELETED},
                    ReportCase{"success_tells_nothing", "in.txt", "out.blk", PARAGRAPH, RF_DONE, 0,
                               OutputFate::KEPT},
                    ReportCase{"empty_input_is_no_error", "in.txt", "out.blk", "", RF_EMPTY_INPUT,
                               0, OutputFate::KEPT}),
    [](const testing::TestParamInfo<ReportCase>& row) { return std::string(row.param.name); });

// In a folder where files may be added but not removed (append-only), the incomplete output
// stays, and the report says so instead of claiming its deletion.
TEST_F(NamedFiles, OutputThatCannotBeDeletedIsReportedSo) {
  std::string folder = dir_.File("append-only");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteBytes(In(), TOO_LONG);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
      (flags |= FS_APPEND_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
    close(fd);
    GTEST_SKIP() << "this file system or user cannot make a folder append-only";
  }
  RunReport report;
  std::string out = folder + "/out.blk";
  int code = ReformatNamedFiles(nullptr, In().c_str(), out.c_str(), &report);
  bool left = Exists(out);
  flags &= ~FS_APPEND_FL;
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  EXPECT_EQ(code, RF_LINES_TOO_LONG);
  EXPECT_EQ(report.fate, OutputFate::NOT_DELETED);
  EXPECT_TRUE(left);
}

// A close request during a run deletes the output the run opened, by the rule of a failed run,
// from another thread: only while the path still names that regular file.
TEST_F(NamedFiles, OpenedOutputIsDeletedOnlyWhileItIsTheRunsRegularFile) {
  WriteBytes(In(), PARAGRAPH);
  const std::string fifo = dir_.File("fifo.blk");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    bool runs;           // the output is the one a run opened
    bool replacedSince;  // another file was put at its path after the run
    bool fifo;           // the output is a FIFO
    OutputFate expected;
  } rows[] = {
      {"not_opened_yet", false, false, false, OutputFate::KEPT},
      {"the_runs_file", true, false, false, OutputFate::DELETED},
      {"a_file_put_there_since", true, true, false, OutputFate::KEPT},
      {"a_fifo", false, false, true, OutputFate::KEPT},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = row.fifo ? fifo : Out();
    OpenedOutput opened;
    if (row.runs) {
      ASSERT_EQ(ReformatNamedFiles(nullptr, In().c_str(), path.c_str(), nullptr, &opened), RF_DONE);
    } else {
      WriteBytes(Out(), "left alone\n");
    }
    if (row.fifo) {
      ASSERT_EQ(stat(fifo.c_str(), &opened.file), 0);
      opened.known = true;
    }
    if (row.replacedSince) {
      // Moved away, not deleted: the run still holds it open, so its inode stays its own.
      ASSERT_EQ(rename(path.c_str(), dir_.File("moved.blk").c_str()), 0);
      WriteBytes(path, "put there since\n");
    }
    EXPECT_EQ(DeleteOpenedOutput(path.c_str(), opened), row.expected);
    struct stat now;
    EXPECT_EQ(stat(path.c_str(), &now) == 0, row.expected == OutputFate::KEPT);
  }
}

class LastStep : public ProgressBar {
 public:
  void SetPos(int percent) override { last = percent; }
  int last = 0;
};

TEST_F(NamedFiles, ProgressReachesTheBar) {
  std::string text;
  while (text.size() < 100'000) text += PARAGRAPH;
  WriteBytes(In(), text);
  LastStep bar;
  EXPECT_EQ(ReformatNamedFiles(&bar, In().c_str(), Out().c_str()), RF_DONE);
  EXPECT_EQ(bar.last, 100);
}

}  // namespace
