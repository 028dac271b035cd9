// The result boxes of the Work command.
// Keeps the failure texts by result code.
#include "result_box.h"

namespace {

constexpr const char* FAILURE_CAPTION = "REFORMATTING FAILED";

struct FailureText {
  ResultCode Code;
  const char* Text;
};

constexpr FailureText FAILURE_TEXTS[] = {
    {RF_CANT_OPEN_INPUT, "Cannot open input file."},
    {RF_CANT_OPEN_OUTPUT, "Cannot open output file."},
    {RF_LINES_TOO_LONG,
     "Input file's lines are too long.\nProbably the file is already processed.\n"
     "Output file has been deleted."},
    {RF_READ_ERROR, "Error in reading input file."},
    {RF_WRITE_ERROR, "Error in writing output file."},
};

}  // namespace

ResultBox FindResultBox(ResultCode code) {
  for (const FailureText& failure : FAILURE_TEXTS) {
    if (failure.Code == code) return {FAILURE_CAPTION, failure.Text};
  }
  return {"WBLOKKA", "Reformatting finished."};
}
