// The table from result code to exit status and text, and the form of the command's
// messages. Nothing else in the command knows a status number or a result text.
#include "messages.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr ResultReport RESULT_REPORTS[] = {
    {RF_CANT_OPEN_INPUT, 1, MessageSubject::INPUT, "Cannot open input file."},
    {RF_CANT_OPEN_OUTPUT, 2, MessageSubject::OUTPUT, "Cannot open output file."},
    {RF_LINES_TOO_LONG, 3, MessageSubject::INPUT,
     "Input file's lines are too long. Probably the file is already processed. "
     "Output file has been deleted."},
    {RF_READ_ERROR, 4, MessageSubject::INPUT, "Error in reading input file."},
    {RF_WRITE_ERROR, 5, MessageSubject::OUTPUT, "Error in writing output file."},
    {RF_DONE_IN_RUN, 0, MessageSubject::INPUT, "Reformatting finished."},
    {RF_DONE, 0, MessageSubject::INPUT, "Reformatting finished."},
};

}  // namespace

const ResultReport& FindReport(ResultCode code) {
  for (const ResultReport& report : RESULT_REPORTS) {
    if (report.code == code) return report;
  }
  // A code missing here is a new engine outcome the command was not taught.
  std::abort();
}

void PrintMessage(const std::string& path, const char* text) {
  std::string line = "blokka: " + path + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}
