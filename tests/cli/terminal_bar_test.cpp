// The terminal bar with a clock the test sets: silent during a short run, drawn once a run
// lasts, kept within the line, erased at the end. Its fd is a memory file, 80 columns wide.
#include "terminal_bar.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace {

int64_t FakeNow = 0;

int64_t ReadFakeClock() {
  return FakeNow;
}

// The bar as drawn at 6, 50 and 100 percent: 30 cells, each filled cell 3 1/3 percent.
const std::string BAR_6 = "[#.............................]   6%";
const std::string BAR_50 = "[###############...............]  50%";
const std::string BAR_100 = "[##############################] 100%";

class TerminalBarTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeNow = 1000;
    fd_ = memfd_create("bar", MFD_CLOEXEC);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override { close(fd_); }

  std::string Written() const {
    std::string text(4096, '\0');
    ssize_t n = pread(fd_, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
  }

  int fd_ = -1;
};

TEST_F(TerminalBarTest, ShortRunDrawsNothing) {
  {
    TerminalBar bar(fd_, "notes.txt", ReadFakeClock);
    for (int percent = 1; percent <= 100; ++percent) {
      FakeNow = 1000 + TerminalBar::QUIET_MS - 1;
      bar.SetPos(percent);
    }
  }
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalBarTest, LongRunDrawsEachChangeThenErases) {
  std::string first = "blokka: notes.txt " + BAR_6;
  std::string second = "blokka: notes.txt " + BAR_50;
  {
    TerminalBar bar(fd_, "notes.txt", ReadFakeClock);
    FakeNow += 100;
    bar.SetPos(5);
    FakeNow += TerminalBar::QUIET_MS;
    bar.SetPos(6);
    EXPECT_EQ(Written(), "\r" + first);
    bar.SetPos(50);
  }
  EXPECT_EQ(Written(),
            "\r" + first + "\r" + second + "\r" + std::string(second.size(), ' ') + "\r");
}

TEST_F(TerminalBarTest, LongLabelCutAtItsFrontToFitLine) {
  std::string label = "/a/long/directory/path/" + std::string(60, 'd') + "/notes.txt";
  {
    TerminalBar bar(fd_, label, ReadFakeClock);
    FakeNow += TerminalBar::QUIET_MS;
    bar.SetPos(100);
  }
  std::string written = Written();
  std::string line = written.substr(1, written.find('\r', 1) - 1);
  EXPECT_EQ(line.size(), 79u);  // one column short of the 80, so the line never wraps
  EXPECT_EQ(line.rfind("blokka: ...", 0), 0u) << line;
  EXPECT_NE(line.find("/notes.txt " + BAR_100), std::string::npos) << line;
}

}  // namespace
