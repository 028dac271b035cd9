// The table from result code to exit status, and the form of the command's messages. Nothing
// else in the command knows a status number.
#include "messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

thread_local std::string* Capture = nullptr;

constexpr ResultReport RESULT_REPORTS[] = {
    {RF_CANT_OPEN_INPUT, 1, MessageSubject::INPUT},
    {RF_CANT_OPEN_OUTPUT, 2, MessageSubject::OUTPUT},
    {RF_LINES_TOO_LONG, 3, MessageSubject::INPUT},
    {RF_READ_ERROR, 4, MessageSubject::INPUT},
    {RF_WRITE_ERROR, 5, MessageSubject::OUTPUT},
    {RF_DONE_IN_RUN, 0, MessageSubject::INPUT},
    {RF_DONE, 0, MessageSubject::INPUT},
    {RF_EMPTY_INPUT, 0, MessageSubject::INPUT},
};

}  // namespace

const ResultReport& FindReport(ResultCode code) {
  for (const ResultReport& report : RESULT_REPORTS) {
    if (report.code == code) return report;
  }
  // A code missing here is a new engine outcome the command was not taught.
  std::abort();
}

std::string ReportText(ResultCode code, int systemError, OutputFate fate) {
  // The window calls an input without a line a read error; to a filter it is a success.
  std::string text = ResultSentences(code == RF_EMPTY_INPUT ? RF_DONE : code,
                                     systemError != 0 ? std::strerror(systemError) : nullptr);
  if (const char* told = FateText(code, fate)) text = text + " " + told;
  return text;
}

void PrintMessage(const std::string& path, const std::string& text) {
  std::string line = "blokka: " + path + ": " + text + "\n";
  if (Capture) {
    *Capture += line;
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void CaptureMessages(std::string* into) {
  Capture = into;
}
