// The overwrite question on a real pseudo-terminal: asked on standard error, answered on
// standard input, and never asked about the input's own file.
#include <gtest/gtest.h>

#include <string>

#include "command_run.h"
#include "texts.h"

namespace {

// Every run is quiet (-q): on a loaded machine even a tiny run could outlast the bar's delay,
// and its bar would then share the screen with what these tests read.
constexpr char QUESTION[] = "blokka: in.blk: Overwrite the existing output file? [y/N] ";
constexpr char OLD_OUTPUT[] = "older work\r\n";

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct AnswerRow {
  const char* name;
  const char* typed;  // the keys typed at the question
  bool overwrites;
};

class OverwriteQuestionTest : public testing::TestWithParam<AnswerRow> {
 protected:
  TestDir dir;
};

TEST_P(OverwriteQuestionTest, FollowsAnswer) {
  const AnswerRow& row = GetParam();
  dir.Write("in.txt", SHORT_TEXT);
  dir.Write("in.blk", OLD_OUTPUT);

  TerminalRun run = RunBlokkaOnTerminal(dir.Root(), {"-q", "in.txt"}, row.typed);

  EXPECT_EQ(run.screen.rfind(QUESTION, 0), 0u) << run.screen;
  EXPECT_EQ(CountOf(run.screen, "blokka:"), 1u) << run.screen;  // the question only
  EXPECT_EQ(run.status, row.overwrites ? 0 : 2);
  EXPECT_EQ(dir.Read("in.blk"), row.overwrites ? SHORT_BLOCK : std::string(OLD_OUTPUT));
}

INSTANTIATE_TEST_SUITE_P(
    Blokka, OverwriteQuestionTest,
    testing::Values(AnswerRow{"y", "y\n", true}, AnswerRow{"yes_in_capitals", "YES\n", true},
                    AnswerRow{"yes_with_blanks", " Yes \n", true}, AnswerRow{"n", "n\n", false},
                    AnswerRow{"just_enter", "\n", false}, AnswerRow{"other_word", "yeah\n", false},
                    AnswerRow{"end_of_input", "\x04", false}),
    [](const testing::TestParamInfo<AnswerRow>& row) { return std::string(row.param.name); });

TEST(OverwriteQuestion, NotAskedForInputItself) {
  TestDir dir;
  dir.Write("x.blk", SHORT_TEXT);
  TerminalRun run = RunBlokkaOnTerminal(dir.Root(), {"-q", "x.blk"}, "y\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.screen, "blokka: x.blk: Output filename is same as input filename.\r\n");
  EXPECT_EQ(dir.Read("x.blk"), SHORT_TEXT);
}

TEST(OverwriteQuestion, NotAskedWithForce) {
  TestDir dir;
  dir.Write("in.txt", SHORT_TEXT);
  dir.Write("in.blk", OLD_OUTPUT);
  TerminalRun run = RunBlokkaOnTerminal(dir.Root(), {"-qf", "in.txt"}, "n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screen, "");
  EXPECT_EQ(dir.Read("in.blk"), SHORT_BLOCK);
}

}  // namespace
