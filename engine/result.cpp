// The texts of the outcomes: the one table of them that the window and the command read.
// Keeps nothing that changes.
#include "result.h"

#include <cstdlib>

namespace {

// The longest window text, its terminating NUL included.
constexpr size_t TEXT_MAX = 96;

// An outcome's words: its first sentence without the period that closes it, so that the command
// can add the system's reason before that period, and a second sentence, whole, or null.
struct OutcomeText {
  ResultCode code;
  const char* first;
  const char* second;
  char window[TEXT_MAX];  // the sentences on lines, put together from the two above
};

consteval OutcomeText Outcome(ResultCode code, const char* first, const char* second = nullptr) {
  OutcomeText outcome{code, first, second, {}};
  size_t n = 0;
  for (const char* c = first; *c; ++c) outcome.window[n++] = *c;
  outcome.window[n++] = '.';
  if (second) {
    outcome.window[n++] = '\n';
    for (const char* c = second; *c; ++c) outcome.window[n++] = *c;
  }
  // A text too long for its array writes out of bounds, which stops the compilation.
  outcome.window[n] = '\0';
  return outcome;
}

constexpr OutcomeText OUTCOME_TEXTS[] = {
    Outcome(RF_CANT_OPEN_INPUT, "Cannot open input file"),
    Outcome(RF_CANT_OPEN_OUTPUT, "Cannot open output file"),
    Outcome(RF_LINES_TOO_LONG, "Input file's lines are too long",
            "Probably the file is already processed."),
    Outcome(RF_READ_ERROR, "Error in reading input file"),
    Outcome(RF_WRITE_ERROR, "Error in writing output file"),
    Outcome(RF_DONE_IN_RUN, "Reformatting finished"),
    Outcome(RF_DONE, "Reformatting finished"),
    // The window has always called an input without a line a read error; the command calls
    // it a success, as filters do, and says nothing.
    Outcome(RF_EMPTY_INPUT, "Error in reading input file"),
};

const OutcomeText& FindOutcome(ResultCode code) {
  for (const OutcomeText& outcome : OUTCOME_TEXTS) {
    if (outcome.code == code) return outcome;
  }
  // A code missing here is a new outcome that nobody was taught to tell.
  std::abort();
}

}  // namespace

const char* ResultText(ResultCode code) {
  return FindOutcome(code).window;
}

std::string ResultSentences(ResultCode code, const char* reason) {
  const OutcomeText& outcome = FindOutcome(code);
  std::string text = outcome.first;
  if (reason) text = text + " (" + reason + ")";
  text += '.';
  if (outcome.second) text = text + " " + outcome.second;
  return text;
}

const char* FateText(ResultCode code, OutputFate fate) {
  if (fate == OutputFate::NOT_DELETED) return "Output file could not be deleted.";
  if (fate == OutputFate::DELETED && code == RF_LINES_TOO_LONG)
    return "Output file has been deleted.";
  return nullptr;
}
