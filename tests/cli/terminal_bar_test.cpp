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

// ---- The label by columns: 80 columns less one leave 42 beside the bar, "blokka: " and a
// blank take 9 of them, and a cut label keeps at most 32 after its "…".

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

const std::string WIDE = "\u65E5";      // 日, two columns
const std::string ACUTE = "\u0301";     // a combining mark, no column of its own
const std::string ELLIPSIS = "\u2026";  // …

struct LabelRow {
  const char* name;
  std::string label;
  std::string drawn;  // the line up to the bar
  size_t columns;     // the columns the whole line takes, bar included
};

class LabelTest : public TerminalBarTest, public testing::WithParamInterface<LabelRow> {};

TEST_P(LabelTest, DrawnWithinTheLine) {
  const LabelRow& row = GetParam();
  {
    TerminalBar bar(fd_, row.label, ReadFakeClock);
    FakeNow += TerminalBar::QUIET_MS;
    bar.SetPos(100);
  }
  // Erasing covers exactly the columns drawn: counted in bytes, it would run past the line.
  EXPECT_EQ(Written(), "\r" + row.drawn + BAR_100 + "\r" + std::string(row.columns, ' ') + "\r");
}

INSTANTIATE_TEST_SUITE_P(
    TerminalBar, LabelTest,
    testing::Values(
        LabelRow{"ascii_fits", "notes.txt", "blokka: notes.txt ", 55},
        LabelRow{"ascii_cut_at_front", "/a/long/directory/" + std::string(30, 'd') + "/notes.txt",
                 "blokka: " + ELLIPSIS + std::string(22, 'd') + "/notes.txt ", 79},
        LabelRow{"wide_fits_by_columns_not_bytes", Repeat(WIDE, 14) + "x.txt",
                 "blokka: " + Repeat(WIDE, 14) + "x.txt ", 79},
        LabelRow{"wide_cut_between_characters", Repeat(WIDE, 15) + "x.txt",
                 "blokka: " + ELLIPSIS + Repeat(WIDE, 13) + "x.txt ", 78},
        LabelRow{"marks_take_no_column", Repeat("e" + ACUTE, 33),
                 "blokka: " + Repeat("e" + ACUTE, 33) + " ", 79},
        LabelRow{"mark_of_a_cut_character_dropped", "aaaaa" + WIDE + ACUTE + std::string(31, 'y'),
                 "blokka: " + ELLIPSIS + std::string(31, 'y') + " ", 78},
        LabelRow{"latin1_byte_shown_as_mark", "caf\xE9.txt", "blokka: caf?.txt ", 54},
        LabelRow{"broken_sequence_shown_as_marks", "\xE6\x97x.txt", "blokka: ??x.txt ", 53},
        LabelRow{"overlong_form_shown_as_marks", "\xC0\xAFx", "blokka: ??x ", 49},
        LabelRow{"controls_shown_as_marks",
                 "a\rb\x1B[2J\xC2\x85"
                 "c\n",
                 "blokka: a?b?[2J?c? ", 56},
        LabelRow{"marks_cut_like_characters", std::string(40, '\xFF'),
                 "blokka: " + ELLIPSIS + std::string(32, '?') + " ", 79}),
    [](const testing::TestParamInfo<LabelRow>& row) { return row.param.name; });

}  // namespace
