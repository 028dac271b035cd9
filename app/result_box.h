// The message box that reports each result code of a reformatting run.
// Every box is a report with one OK button and the information icon.
#pragma once

#include "result.h"
#include "win_user.h"

constexpr UINT REPORT_FLAGS = MB_OK | MB_ICONINFORMATION;

struct ResultBox {
  const char* Caption;
  const char* Text;
};

// Failures have their own text; every success, whatever its code, the same box.
ResultBox FindResultBox(ResultCode code);
