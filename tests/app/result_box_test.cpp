// The Work command's result boxes: the caption and text for each outcome, and what they say of
// the output file, which is never a deletion that did not happen.
#include "result_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks FindResultBox, which maps a ResultCode and an OutputFate to the caption and text of the
// box that the Work command shows. Each BoxRow pairs a code and a fate with the caption and text
// expected for them, and one parameterized test compares both. The rows show three things. With
// too-long lines, a DELETED or NOT_DELETED fate adds a sentence about the output file. A write
// error adds a sentence only when the output could not be deleted. A KEPT fate adds nothing.
struct BoxRow {
  const char* name;
  ResultCode code;
  OutputFate fate;
  const char* caption;
  std::string text;
};

void PrintTo(const BoxRow& row, std::ostream* os) {
  *os << row.name;
}

class ResultBoxTable : public testing::TestWithParam<BoxRow> {};

TEST_P(ResultBoxTable, TellsOutcomeAndFate) {
  const BoxRow& row = GetParam();
  // The caption is compared as a C string with STREQ, and the text as a std::string with EQ.
  ResultBox box = FindResultBox(row.code, row.fate);
  EXPECT_STREQ(box.Caption, row.caption);
  EXPECT_EQ(box.Text, row.text);
}

// This is the shared opening of the too-long rows. Those rows append one sentence about the output
// file, or nothing when the output is KEPT.
const std::string TOO_LONG =
    "Input file's lines are too long.\nProbably the file is already processed.";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultBoxTable,
    testing::Values(BoxRow{"done", RF_DONE, OutputFate::KEPT, "WBLOKKA", "Reformatting finished."},
                    BoxRow{"done_in_run", RF_DONE_IN_RUN, OutputFate::KEPT, "WBLOKKA",
                           "Reformatting finished."},
                    BoxRow{"empty_input_is_a_read_error", RF_EMPTY_INPUT, OutputFate::KEPT,
                           "REFORMATTING FAILED", "Error in reading input file."},
                    BoxRow{"too_long_deleted", RF_LINES_TOO_LONG, OutputFate::DELETED,
                           "REFORMATTING FAILED", TOO_LONG + "\nOutput file has been deleted."},
                    BoxRow{"too_long_not_deleted", RF_LINES_TOO_LONG, OutputFate::NOT_DELETED,
                           "REFORMATTING FAILED", TOO_LONG + "\nOutput file could not be deleted."},
                    BoxRow{"too_long_on_a_device", RF_LINES_TOO_LONG, OutputFate::KEPT,
                           "REFORMATTING FAILED", TOO_LONG},
                    BoxRow{"write_error_deleted_says_no_more", RF_WRITE_ERROR, OutputFate::DELETED,
                           "REFORMATTING FAILED", "Error in writing output file."},
                    BoxRow{"write_error_not_deleted", RF_WRITE_ERROR, OutputFate::NOT_DELETED,
                           "REFORMATTING FAILED",
                           "Error in writing output file.\nOutput file could not be deleted."},
                    BoxRow{"cannot_open_input", RF_CANT_OPEN_INPUT, OutputFate::KEPT,
                           "REFORMATTING FAILED", "Cannot open input file."}),
    [](const testing::TestParamInfo<BoxRow>& row) { return std::string(row.param.name); });

}  // namespace
