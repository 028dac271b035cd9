// Entry of the blokka command: reads the command line, reformats each input through the
// engine, and turns the results into one exit status, that of the first failure.
#include <signal.h>
#include <unistd.h>

#include <optional>

#include "messages.h"
#include "options.h"
#include "output_check.h"
#include "reformat.h"
#include "run_ends.h"
#include "terminal_bar.h"

namespace {

// A bar only for someone watching, and not on the terminal that receives the text itself,
// where it would cut through the output.
bool WantBar(const CommandOptions& options, const RunEnds& ends) {
  return !options.quiet && isatty(STDERR_FILENO) &&
         !(ends.output.IsStandard() && isatty(STDOUT_FILENO));
}

int ReformatInput(const char* input, const CommandOptions& options) {
  RunEnds ends = ChooseEnds(input, options.output);
  if (!ClearOutput(ends, options.force)) return FindReport(RF_CANT_OPEN_OUTPUT).status;

  ResultCode code;
  {
    std::optional<TerminalBar> bar;
    if (WantBar(options, ends)) bar.emplace(STDERR_FILENO, ends.input.name);
    code = ReformatFile(bar ? &*bar : nullptr, ends.input.ToFileEnd(), ends.output.ToFileEnd());
  }  // the bar is erased here, before any message

  const ResultReport& report = FindReport(code);
  if (code < 0 || options.verbose) {
    PrintMessage(report.subject == MessageSubject::INPUT ? ends.input.name : ends.output.name,
                 ReportText(code));
  }
  return report.status;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Past a file-size limit a write then fails with EFBIG and the run ends as a write error,
  // its output deleted, instead of the signal killing the command with the output cut short.
  signal(SIGXFSZ, SIG_IGN);

  CommandOptions options;
  int status = 0;
  if (!ParseCommandLine(argc, argv, options, status)) return status;
  for (const char* input : options.inputs) {
    int inputStatus = ReformatInput(input, options);
    if (status == 0) status = inputStatus;
  }
  return status;
}
