// The outcome texts in both forms: on lines for the window, on one line with the system's
// reason for the command, both from the one table.
#include "result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table: name becomes the test's name, reason is what ResultSentences gets (nullptr
// for none), window is the expected ResultText and sentences the expected one-line form.
struct TextCase {
  const char* name;
  ResultCode code;
  const char* reason;
  const char* window;
  const char* sentences;
};

// Holds no state: each test reads its row through GetParam.
class ResultTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ResultTexts, WindowHasLinesCommandHasOneLineWithReason) {
  const TextCase& c = GetParam();
  // STREQ compares the characters, not the pointers, so the text may come from any storage.
  EXPECT_STREQ(ResultText(c.code), c.window);
  // The rows show both forms: the reason goes in parentheses before the first sentence's full
  // stop, and the newline between sentences becomes one space.
  EXPECT_EQ(ResultSentences(c.code, c.reason), c.sentences);
}

// The lambda names each case after its row, so row names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultTexts,
    testing::Values(
        TextCase{"one_sentence_without_reason", RF_DONE, nullptr, "Reformatting finished.",
                 "Reformatting finished."},
        TextCase{"reason_closes_the_first_sentence", RF_CANT_OPEN_INPUT,
                 "No such file or directory", "Cannot open input file.",
                 "Cannot open input file (No such file or directory)."},
        TextCase{"second_sentence_on_its_own_line", RF_LINES_TOO_LONG, nullptr,
                 "Input file's lines are too long.\nProbably the file is already processed.",
                 "Input file's lines are too long. Probably the file is already processed."},
        TextCase{"reason_before_the_second_sentence", RF_LINES_TOO_LONG, "Why",
                 "Input file's lines are too long.\nProbably the file is already processed.",
                 "Input file's lines are too long (Why). Probably the file is already processed."},
        TextCase{"empty_input_is_the_windows_read_error", RF_EMPTY_INPUT, nullptr,
                 "Error in reading input file.", "Error in reading input file."},
        TextCase{"write_error_with_reason", RF_WRITE_ERROR, "No space left on device",
                 "Error in writing output file.",
                 "Error in writing output file (No space left on device)."}),
    [](const testing::TestParamInfo<TextCase>& row) { return row.param.name; });

}  // namespace
