// The engine against real files: what each failure leaves on disk, the same file under two
// names, full devices and file-size limits, read errors, and runs one after another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "reformat.h"
#include "test_files.h"

namespace {

const std::string PARAGRAPH = Words(60) + "\n" + Words(70, 'k') + "\n\n";

class Files : public testing::Test {
 protected:
  std::string In() const { return dir_.File("in.txt"); }
  std::string Out() const { return dir_.File("out.blk"); }
  int Run(const std::string& in, const std::string& out) {
    return ReformatFile(nullptr, in.c_str(), out.c_str());
  }
  TempDir dir_;
};

TEST_F(Files, MissingInputTouchesNoOutput) {
  EXPECT_EQ(Run(dir_.File("missing.txt"), Out()), RF_CANT_OPEN_INPUT);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(Files, DirectoryAsInputIsRefused) {
  EXPECT_EQ(Run(dir_.Path(), Out()), RF_CANT_OPEN_INPUT);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(Files, OutputThatCannotBeCreatedIsReported) {
  WriteBytes(In(), PARAGRAPH);
  mkdir(dir_.File("sub").c_str(), 0755);
  EXPECT_EQ(Run(In(), dir_.File("sub")), RF_CANT_OPEN_OUTPUT);
  EXPECT_EQ(Run(In(), dir_.File("nowhere/out.blk")), RF_CANT_OPEN_OUTPUT);
  EXPECT_EQ(ReadBytes(In()), PARAGRAPH);
}

TEST_F(Files, SameFileUnderAnotherNameIsRefusedUntouched) {
  WriteBytes(In(), PARAGRAPH);
  symlink(In().c_str(), dir_.File("link.txt").c_str());
  link(In().c_str(), dir_.File("hard.txt").c_str());
  mkdir(dir_.File("sub").c_str(), 0755);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
  struct Name {
    const char* what;
    std::string path;
  };
  for (const Name& other : {Name{"symlink", dir_.File("link.txt")}, Name{"hard link", dir_.File("hard.txt")},
                            Name{"relative", "in.txt"}, Name{"dotted", dir_.Path() + "/./sub/../in.txt"}}) {
    SCOPED_TRACE(other.what);
    EXPECT_TRUE(NameSameFile(In().c_str(), other.path.c_str()));
    EXPECT_EQ(Run(In(), other.path), RF_CANT_OPEN_OUTPUT);
    EXPECT_EQ(Run(other.path, In()), RF_CANT_OPEN_OUTPUT);
    EXPECT_EQ(ReadBytes(In()), PARAGRAPH);
  }
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_FALSE(NameSameFile(In().c_str(), Out().c_str()));
}

TEST_F(Files, TooLongLinesDeleteOutputAlsoAfterBlocksWereWritten) {
  std::string text;
  while (text.size() < 200'000) text += PARAGRAPH;
  WriteBytes(In(), text + std::string(100'000, 'x') + "\n");
  WriteBytes(Out(), "old content");
  EXPECT_EQ(Run(In(), Out()), RF_LINES_TOO_LONG);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(Files, EmptyInputLeavesEmptyOutput) {
  WriteBytes(In(), "");
  WriteBytes(Out(), "old content");
  EXPECT_EQ(Run(In(), Out()), RF_READ_ERROR);
  EXPECT_TRUE(Exists(Out()));
  EXPECT_EQ(ReadBytes(Out()), "");
}

TEST_F(Files, ShorterOutputLeavesNoStaleTail) {
  WriteBytes(In(), "a\n");
  WriteBytes(Out(), std::string(5000, 'z'));
  EXPECT_EQ(Run(In(), Out()), RF_DONE);
  EXPECT_EQ(ReadBytes(Out()), "a\r\n");
}

TEST_F(Files, FullDeviceGivesWriteErrorAndIsNotDeleted) {
  WriteBytes(In(), PARAGRAPH);
  EXPECT_EQ(Run(In(), "/dev/full"), RF_WRITE_ERROR);
  struct stat st;
  EXPECT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(Files, WriteBeyondFileSizeLimitDeletesIncompleteOutput) {
  std::string text;
  while (text.size() < 300'000) text += PARAGRAPH;
  WriteBytes(In(), text);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit limited = old;
  limited.rlim_cur = 100'000;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  int code = Run(In(), Out());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, RF_WRITE_ERROR);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(Files, OutputThroughSymlinkDeletesTheIncompleteTarget) {
  WriteBytes(In(), Words(990) + "\nx\n");
  symlink(Out().c_str(), dir_.File("via-link.blk").c_str());
  EXPECT_EQ(Run(In(), dir_.File("via-link.blk")), RF_LINES_TOO_LONG);
  EXPECT_FALSE(Exists(Out()));
}

// A stream socket whose peer closes with data left unread reports ECONNRESET to the reader once
// the data sent before is consumed: a real read error after the first lines.
TEST_F(Files, ReadErrorAfterFirstLineFailsAndDeletesOutput) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ASSERT_EQ(write(pair[0], "x", 1), 1);  // left unread by the engine's end
  std::string text = "first line\n" + PARAGRAPH;
  ASSERT_EQ(write(pair[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(pair[1]);
  int code = ReformatFile(nullptr, FileEnd::Descriptor(pair[0]), FileEnd::Path(Out().c_str()));
  close(pair[0]);
  EXPECT_EQ(code, RF_READ_ERROR);
  EXPECT_FALSE(Exists(Out()));
}

TEST_F(Files, ReadErrorAtOnceLeavesEmptyOutput) {
  EXPECT_EQ(Run("/proc/self/mem", Out()), RF_READ_ERROR);
  EXPECT_EQ(ReadBytes(Out()), "");
  EXPECT_TRUE(Exists(Out()));
}

TEST_F(Files, RunsOneAfterAnotherAreIndependent) {
  std::string first;
  for (int i = 0; i < 2000; ++i) first += Words(60 + i % 30, 'a') + "\n";
  WriteBytes(In(), first);
  WriteBytes(dir_.File("second.txt"), Words(55, 'm') + "\n" + Words(55, 'n') + "\n");
  EXPECT_EQ(Run(In(), Out()), RF_DONE_IN_RUN);
  EXPECT_EQ(Run(dir_.File("second.txt"), dir_.File("second.blk")), RF_DONE_IN_RUN);
  EXPECT_EQ(ReadBytes(dir_.File("second.blk")), Joined(Words(55, 'm') + " " + Words(55, 'n')));
}

TEST_F(Files, OutputIsCreatedWithOrdinaryPermissions) {
  WriteBytes(In(), "a\n");
  mode_t old = umask(022);
  EXPECT_EQ(Run(In(), Out()), RF_DONE);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(Out().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

class CountingBar : public ProgressBar {
 public:
  void SetPos(int percent) override {
    EXPECT_GT(percent, last);
    EXPECT_LE(percent, 100);
    last = percent;
  }
  int last = 0;
};

TEST_F(Files, ProgressStartsAtOneAndEndsFull) {
  std::string text;
  while (text.size() < 100'000) text += PARAGRAPH;
  WriteBytes(In(), text);
  CountingBar bar;
  EXPECT_EQ(ReformatFile(&bar, In().c_str(), Out().c_str()), RF_DONE);
  EXPECT_EQ(bar.last, 100);

  WriteBytes(In(), "");
  CountingBar empty;
  EXPECT_EQ(ReformatFile(&empty, In().c_str(), Out().c_str()), RF_READ_ERROR);
  EXPECT_EQ(empty.last, 1);
}

}  // namespace
