// The texts of the outcomes: the one table of them that the window and the command read.
// Keeps nothing that changes.
#include "result.h"

#include <cstdlib>

namespace {

struct OutcomeText {
  ResultCode code;
  const char* text;
};

constexpr OutcomeText OUTCOME_TEXTS[] = {
    {RF_CANT_OPEN_INPUT, "Cannot open input file."},
    {RF_CANT_OPEN_OUTPUT, "Cannot open output file."},
    {RF_LINES_TOO_LONG, "Input file's lines are too long.\nProbably the file is already processed."},
    {RF_READ_ERROR, "Error in reading input file."},
    {RF_WRITE_ERROR, "Error in writing output file."},
    {RF_DONE_IN_RUN, "Reformatting finished."},
    {RF_DONE, "Reformatting finished."},
    // The window has always called an input without a line a read error; the command calls
    // it a success, as filters do, and says nothing.
    {RF_EMPTY_INPUT, "Error in reading input file."},
};

}  // namespace

const char* ResultText(ResultCode code) {
  for (const OutcomeText& outcome : OUTCOME_TEXTS) {
    if (outcome.code == code) return outcome.text;
  }
  // A code missing here is a new outcome that nobody was taught to tell.
  std::abort();
}

const char* FateText(ResultCode code, OutputFate fate) {
  if (fate == OutputFate::NOT_DELETED) return "Output file could not be deleted.";
  if (fate == OutputFate::DELETED && code == RF_LINES_TOO_LONG) return "Output file has been deleted.";
  return nullptr;
}
