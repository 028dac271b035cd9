// Entry of the blokka command: reads the command line, reformats each input through the
// engine, and turns the results into one exit status, that of the first failure.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "messages.h"
#include "options.h"
#include "output_check.h"
#include "output_file.h"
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

// The input opened for reading, closed again at the end of the run. One the engine would not
// read (a directory) is refused here, before the output is touched, with the engine's reason.
class InputFile {
 public:
  explicit InputFile(const RunEnd& end)
      : fd_(end.IsStandard() ? end.standardFd : open(end.path.c_str(), O_RDONLY | O_CLOEXEC)),
        owned_(!end.IsStandard()) {
    int refused = 0;
    if (fd_ >= 0 && !CheckInput(fd_, &refused)) {
      Close();
      errno = refused;
    }
  }
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int Fd() const { return fd_; }

 private:
  void Close() {
    if (owned_ && fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_;
  bool owned_;
};

int Report(const RunEnds& ends, ResultCode code, const CommandOptions& options, int systemError = 0,
           OutputFate fate = OutputFate::KEPT) {
  const ResultReport& report = FindReport(code);
  if (code < 0 || options.verbose) {
    PrintMessage(report.subject == MessageSubject::INPUT ? ends.input.name : ends.output.name,
                 ReportText(code, systemError, fate));
  }
  return report.status;
}

int ReformatInput(const char* inputArg, const CommandOptions& options,
                  std::vector<std::string>& claimedOutputs) {
  RunEnds ends = ChooseEnds(inputArg, options.output);
  InputFile input(ends.input);
  if (input.Fd() < 0) return Report(ends, RF_CANT_OPEN_INPUT, options, errno);
  const int refused = FindReport(RF_CANT_OPEN_OUTPUT).status;
  if (!ClaimOutput(ends.output, claimedOutputs)) {
    PrintMessage(ends.output.name, OUTPUT_TWICE_TEXT);
    return refused;
  }
  if (!ClearOutput(ends, input.Fd(), options.force)) return refused;
  OutputFile output;
  if (!output.Open(ends.output)) return Report(ends, RF_CANT_OPEN_OUTPUT, options, errno);

  ResultCode code;
  RunReport report;
  {
    std::optional<TerminalBar> bar;
    if (WantBar(options, ends)) bar.emplace(STDERR_FILENO, ends.input.name);
    code = ReformatFile(bar ? &*bar : nullptr, FileEnd::Descriptor(input.Fd()),
                        FileEnd::Descriptor(output.Fd()), options.reformat, &report);
  }  // the bar is erased here, before any message

  if (code > 0 && !output.Commit()) {
    code = RF_WRITE_ERROR;
    report.systemError = errno;
  } else if (code < 0 && !output.Abandon()) {
    PrintMessage(ends.output.name, TEMPORARY_LEFT_TEXT);
  }
  return Report(ends, code, options, report.systemError, report.fate);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Past a file-size limit a write then fails with EFBIG and the run ends as a write error,
  // its temporary output removed, instead of the signal killing the command.
  signal(SIGXFSZ, SIG_IGN);
  RemoveTemporaryOnSignals();

  CommandOptions options;
  int status = 0;
  if (!ParseCommandLine(argc, argv, options, status)) return status;
  std::vector<std::string> claimedOutputs;
  for (const char* input : options.inputs) {
    int inputStatus = ReformatInput(input, options, claimedOutputs);
    if (status == 0) status = inputStatus;
  }
  return status;
}
