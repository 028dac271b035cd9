// The command as a Unix filter that never leaves a half-written file: signals in the middle of
// a run, two runs on one output, outputs named twice, standard input without INPUT, --unix, and
// the system's reasons in the messages; several inputs at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "command_run.h"
#include "texts.h"

namespace {

class FilterTest : public testing::Test {
 protected:
  // The names in the test's folder other than those given.
  std::vector<std::string> OtherNames(std::initializer_list<std::string> known) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Root())) {
      std::string name = entry.path().filename();
      if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
  }

  // Waits until a temporary output holds something: the run is then past its start.
  bool WaitForPartialOutput(std::initializer_list<std::string> known) const {
    for (int tries = 0; tries < 1000; ++tries) {
      for (const std::string& name : OtherNames(known)) {
        struct stat st;
        if (stat(dir.Path(name).c_str(), &st) == 0 && st.st_size > 0) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TestDir dir;
};

// Text enough for the output stream to reach the disk more than once.
std::string LargeText() {
  std::string text;
  while (text.size() < 2'000'000) text += PARAGRAPH_TEXT;
  return text;
}

class SignalTest : public FilterTest, public testing::WithParamInterface<int> {};

TEST_P(SignalTest, LeavesExistingOutputAndNoTemporary) {
  const int number = GetParam();
  dir.Write("out.blk", "older work\r\n");
  RunningBlokka run(dir.Root(), {"-f", "-o", "out.blk"});
  run.Feed(LargeText());
  ASSERT_TRUE(WaitForPartialOutput({"out.blk"}));
  run.Signal(number);
  CommandRun ended = run.Finish();
  EXPECT_EQ(ended.status, 128 + number);
  EXPECT_EQ(dir.Read("out.blk"), "older work\r\n");
  EXPECT_EQ(OtherNames({"out.blk"}), std::vector<std::string>{});
}

TEST_P(SignalTest, LeavesNoNewOutput) {
  const int number = GetParam();
  RunningBlokka run(dir.Root(), {"-o", "new.blk", "-"});
  run.Feed(LargeText());
  ASSERT_TRUE(WaitForPartialOutput({}));
  run.Signal(number);
  EXPECT_EQ(run.Finish().status, 128 + number);
  EXPECT_EQ(OtherNames({}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Blokka, SignalTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& row) {
                           return std::string(sigabbrev_np(row.param));
                         });

// Both runs are in the middle of their input when the first finishes: the output is then the
// one or the other, whole, never a mix.
TEST_F(FilterTest, TwoRunsOnOneOutputLeaveOneWholeOutput) {
  std::string first = LargeText();
  std::string second = std::string(200'000, '\n') + SHORT_TEXT;
  RunningBlokka a(dir.Root(), {"-f", "-o", "out.blk"});
  RunningBlokka b(dir.Root(), {"-f", "-o", "out.blk"});
  a.Feed(first.substr(0, first.size() / 2));
  b.Feed(second.substr(0, second.size() / 2));
  a.Feed(first.substr(first.size() / 2));
  EXPECT_EQ(a.Finish().status, 0);
  std::string afterFirst = dir.Read("out.blk");
  b.Feed(second.substr(second.size() / 2));
  EXPECT_EQ(b.Finish().status, 0);

  CommandRun alone = RunBlokka(dir.Root(), {"-o", "-", "-"}, ChildSetup{.input = first});
  EXPECT_TRUE(afterFirst == alone.out) << "the first run's output, whole";
  std::string secondAlone =
      RunBlokka(dir.Root(), {"-o", "-", "-"}, ChildSetup{.input = second}).out;
  EXPECT_TRUE(dir.Read("out.blk") == secondAlone) << "the second run's output, whole";
  EXPECT_EQ(OtherNames({"out.blk"}), std::vector<std::string>{});
}

TEST_F(FilterTest, ExistingOutputKeepsItsPermissions) {
  dir.Write("in.txt", SHORT_TEXT);
  dir.Write("in.blk", "old");
  ASSERT_EQ(chmod(dir.Path("in.blk").c_str(), 0640), 0);
  EXPECT_EQ(RunBlokka(dir.Root(), {"-f", "in.txt"}).status, 0);
  struct stat st;
  ASSERT_EQ(stat(dir.Path("in.blk").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Read("in.blk"), SHORT_BLOCK);
}

// The link stays a link; the file it points to gets the output.
TEST_F(FilterTest, OutputThroughSymlinkReplacesTheTarget) {
  dir.Write("in.txt", SHORT_TEXT);
  dir.Write("real.blk", "old");
  ASSERT_EQ(symlink("real.blk", dir.Path("in.blk").c_str()), 0);
  EXPECT_EQ(RunBlokka(dir.Root(), {"-f", "in.txt"}).status, 0);
  struct stat st;
  ASSERT_EQ(lstat(dir.Path("in.blk").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("real.blk"), SHORT_BLOCK);
}

// A hard-linked output is replaced by a new file, as sed -i does: the other name keeps the old
// bytes.
TEST_F(FilterTest, HardLinkedOutputIsReplacedNotWrittenThrough) {
  dir.Write("in.txt", SHORT_TEXT);
  dir.Write("in.blk", "old");
  ASSERT_EQ(link(dir.Path("in.blk").c_str(), dir.Path("other.blk").c_str()), 0);
  EXPECT_EQ(RunBlokka(dir.Root(), {"-f", "in.txt"}).status, 0);
  EXPECT_EQ(dir.Read("in.blk"), SHORT_BLOCK);
  EXPECT_EQ(dir.Read("other.blk"), "old");
}

struct TwiceRow {
  const char* name;
  std::vector<std::string> args;
  std::string err;
};

class OutputNamedTwice : public FilterTest, public testing::WithParamInterface<TwiceRow> {};

// The later input is refused even with -f; the earlier one's output stays whole.
TEST_P(OutputNamedTwice, RefusesTheLaterInput) {
  const TwiceRow& row = GetParam();
  std::filesystem::create_directory(dir.Path("sub"));
  dir.Write("ch.txt", SHORT_TEXT);
  dir.Write("ch.md", PARAGRAPH_TEXT);
  dir.Write("sub/ch.txt", PARAGRAPH_TEXT);
  CommandRun run = RunBlokka(dir.Root(), row.args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, row.err);
  EXPECT_EQ(dir.Read("ch.blk"), SHORT_BLOCK);
}

INSTANTIATE_TEST_SUITE_P(
    Blokka, OutputNamedTwice,
    testing::Values(TwiceRow{"two_extensions",
                             {"-f", "ch.txt", "ch.md"},
                             "blokka: ch.blk: Output file is the output of an earlier input.\n"},
                    TwiceRow{"same_input_twice",
                             {"-f", "ch.txt", "ch.txt"},
                             "blokka: ch.blk: Output file is the output of an earlier input.\n"},
                    TwiceRow{
                        "another_path_to_it",
                        {"-f", "ch.txt", "sub/../ch.md"},
                        "blokka: sub/../ch.blk: Output file is the output of an earlier input.\n"}),
    [](const testing::TestParamInfo<TwiceRow>& row) { return std::string(row.param.name); });

TEST_F(FilterTest, NoInputReadsStandardInput) {
  CommandRun run = RunBlokka(dir.Root(), {}, ChildSetup{.input = PARAGRAPH_TEXT});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, PARAGRAPH_BLOCK);
  EXPECT_EQ(OtherNames({}), std::vector<std::string>{});
}

// Bytes already sent to standard output cannot be taken back: they stay, and the message says
// only why the run stopped.
TEST_F(FilterTest, FailureOnStandardOutputClaimsNoDeletion) {
  std::string text = LargeText();
  std::string whole = RunBlokka(dir.Root(), {}, ChildSetup{.input = text}).out;
  CommandRun run =
      RunBlokka(dir.Root(), {}, ChildSetup{.input = text + std::string(2000, 'x') + "\n"});
  EXPECT_EQ(run.status, 3);
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(whole.compare(0, run.out.size(), run.out), 0) << "a part of the output, as it was";
  EXPECT_EQ(run.err,
            "blokka: standard input: Input file's lines are too long. Probably the file is "
            "already processed.\n");
}

TEST_F(FilterTest, EmptyInputGivesEmptyOutput) {
  CommandRun run = RunBlokka(dir.Root(), {"-v"}, ChildSetup{.input = ""});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "blokka: standard input: Reformatting finished.\n");
}

struct UnixRow {
  const char* name;
  std::string input;
  std::string output;
};

class UnixOption : public FilterTest, public testing::WithParamInterface<UnixRow> {};

TEST_P(UnixOption, WritesLfLineEnds) {
  const UnixRow& row = GetParam();
  for (const char* option : {"-u", "--unix"}) {
    SCOPED_TRACE(option);
    CommandRun run = RunBlokka(dir.Root(), {option}, ChildSetup{.input = row.input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, row.output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blokka, UnixOption,
    testing::Values(UnixRow{"short_lines", SHORT_TEXT, "one two\nthree four\n"},
                    UnixRow{"crlf_input", "one two\r\nthree four\r\n", "one two\nthree four\n"},
                    UnixRow{"paragraph_at_end_ends_its_line",
                            PARAGRAPH_LINES[0] + "\n" + PARAGRAPH_LINES[1],
                            PARAGRAPH_LINES[0] + " " + PARAGRAPH_LINES[1] + "\n"},
                    UnixRow{"empty_stays_empty", "", ""}),
    [](const testing::TestParamInfo<UnixRow>& row) { return std::string(row.param.name); });

// Several inputs at once tell the same as one after another: each input's messages whole and
// in the inputs' order, the first failure's status, the same outputs.
class JobsTest : public FilterTest, public testing::WithParamInterface<const char*> {};

TEST_P(JobsTest, TellAsOneInputAfterAnother) {
  dir.Write("a.txt", LargeText());
  dir.Write("b.txt", SHORT_TEXT);
  dir.Write("c.txt", PARAGRAPH_TEXT);
  dir.Write("long.txt", std::string(5000, 'x') + "\n");
  const std::vector<std::string> inputs = {"a.txt", "missing.txt", "b.txt",
                                           "a.txt", "long.txt",    "c.txt"};
  std::vector<std::string> sequential = {"-v", "-f"};
  sequential.insert(sequential.end(), inputs.begin(), inputs.end());
  CommandRun alone = RunBlokka(dir.Root(), sequential);
  const std::string a = dir.Read("a.blk"), b = dir.Read("b.blk"), c = dir.Read("c.blk");
  for (const char* name : {"a.blk", "b.blk", "c.blk"}) unlink(dir.Path(name).c_str());

  std::vector<std::string> jobs = {"-v", "-f", GetParam()};
  jobs.insert(jobs.end(), inputs.begin(), inputs.end());
  CommandRun together = RunBlokka(dir.Root(), jobs);
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(together.status, alone.status);
  EXPECT_EQ(together.err, alone.err);
  EXPECT_TRUE(dir.Read("a.blk") == a && dir.Read("b.blk") == b && dir.Read("c.blk") == c);
  EXPECT_EQ(OtherNames({"a.txt", "b.txt", "c.txt", "long.txt", "a.blk", "b.blk", "c.blk"}),
            std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Blokka, JobsTest, testing::Values("-j2", "-j5", "--jobs=0"),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return std::string(row.param[1] == 'j' ? "j" : "jobs_") +
                                  (row.param[1] == 'j' ? row.param + 2 : row.param + 7);
                         });

class JobsSignalTest : public FilterTest, public testing::WithParamInterface<int> {};

// Two jobs stopped in the middle of their inputs, named FIFOs the test holds open: a signal
// then removes the temporaries of both.
TEST_P(JobsSignalTest, LeavesNoTemporaryOfAnyJob) {
  const int number = GetParam();
  std::vector<int> feeds;
  for (const char* name : {"p1.txt", "p2.txt"}) {
    ASSERT_EQ(mkfifo(dir.Path(name).c_str(), 0600), 0);
    feeds.push_back(open(dir.Path(name).c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(feeds.back(), 0);
    const std::string part = LargeText().substr(0, 40'000);
    ASSERT_EQ(write(feeds.back(), part.data(), part.size()), static_cast<ssize_t>(part.size()));
  }
  RunningBlokka run(dir.Root(), {"-j2", "-q", "p1.txt", "p2.txt"});
  bool both = false;
  for (int tries = 0; tries < 1000 && !both; ++tries) {
    both = OtherNames({"p1.txt", "p2.txt"}).size() == 2;
    if (!both) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(both) << "both jobs write their temporaries";
  run.Signal(number);
  EXPECT_EQ(run.Finish().status, 128 + number);
  EXPECT_EQ(OtherNames({"p1.txt", "p2.txt"}), std::vector<std::string>{});
  for (int fd : feeds) close(fd);
}

INSTANTIATE_TEST_SUITE_P(Blokka, JobsSignalTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& row) {
                           return std::string(sigabbrev_np(row.param));
                         });

// Signals at moments spread over a batch of files read and written on threads: each run ends
// as the signal ends it (or, when it came too late, as a whole run does), and leaves whole
// outputs and nothing else, whichever job was opening, writing or renaming its temporary.
TEST_F(FilterTest, SignalAtAnyMomentOfAThreadedBatchLeavesWholeOutputsOnly) {
  std::vector<std::string> args = {"-j2", "-q", "-f"};
  std::vector<std::string> known;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "in" + std::to_string(i) + ".txt";
    dir.Write(name, LargeText().substr(static_cast<size_t>(i) * 1000, 300'000));
    args.push_back(name);
    known.push_back(name);
    known.push_back("in" + std::to_string(i) + ".blk");
  }
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunBlokka(dir.Root(), args).status, 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  std::vector<std::string> expected;
  for (int i = 0; i < 24; ++i) expected.push_back(dir.Read("in" + std::to_string(i) + ".blk"));

  std::mt19937 random(7);
  const int numbers[] = {SIGINT, SIGTERM, SIGHUP};
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 24; ++i) unlink(dir.Path("in" + std::to_string(i) + ".blk").c_str());
    const int number = numbers[round % 3];
    const auto moment = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                        std::uniform_int_distribution<int>(0, 120)(random) / 100;
    RunningBlokka run(dir.Root(), args);
    std::this_thread::sleep_for(moment);
    run.Signal(number);
    const int status = run.Finish().status;
    EXPECT_TRUE(status == 128 + number || status == 0) << "round " << round << ": " << status;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Root())) {
      names.push_back(entry.path().filename());
    }
    for (const std::string& name : names) {
      EXPECT_NE(std::find(known.begin(), known.end(), name), known.end())
          << "round " << round << " left " << name;
    }
    for (int i = 0; i < 24; ++i) {
      const std::string output = "in" + std::to_string(i) + ".blk";
      if (dir.Exists(output)) EXPECT_TRUE(dir.Read(output) == expected[i]) << output;
    }
  }
}

}  // namespace
