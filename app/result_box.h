// The message box that reports each result code of a reformatting run.
// Every box is a report with one OK button and the information icon.
#pragma once

#include <string>

#include "result.h"
#include "win_user.h"

constexpr UINT REPORT_FLAGS = MB_OK | MB_ICONINFORMATION;

// The Work command's refusal, in an "ERROR" box, of a path that is not on disk as written and
// that several names match without regard to case.
constexpr char SEVERAL_MATCHES_TEXT[] = "Several files match this name; type it in its exact case.";

struct ResultBox {
  const char* Caption;
  std::string Text;
};

// Failures have their own text, followed by what became of the output where that is to be
// told; every success, whatever its code, the same box. An input without a line is a failure
// here, as the window has always shown it.
ResultBox FindResultBox(ResultCode code, OutputFate fate);
