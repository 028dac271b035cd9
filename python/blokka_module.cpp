// The engine's C interface as the Python extension _blokka: runs with the GIL released, and the
// command's output names and message texts, so that the package above adds no rule of its own.
#include <fcntl.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>

#include "blokka.h"
#include "messages.h"
#include "output_name.h"
#include "reformat.h"
#include "result.h"

namespace py = pybind11;

namespace {

// What a run ended with: (result, system error, output fate, extra refusal text or "").
using RunOutcome = std::tuple<int, int, int, std::string>;

blokka_options MakeOptions(int shortLimit, bool keepLong, bool joinHyphens, bool unixEnds) {
  blokka_options options{};
  options.short_line_limit = shortLimit;
  options.keep_long_lines = keepLong;
  options.join_hyphens = joinHyphens;
  options.unix_line_ends = unixEnds;
  return options;
}

int AppendOutput(void* context, const void* bytes, size_t size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), size);
  return 0;
}

// Reformats bytes in memory; the output is gathered whole, as the caller asked for a value.
std::tuple<RunOutcome, py::bytes> ReformatBytes(const py::bytes& input, int shortLimit,
                                                bool keepLong, bool joinHyphens, bool unixEnds) {
  char* data = nullptr;
  Py_ssize_t size = 0;
  PyBytes_AsStringAndSize(input.ptr(), &data, &size);
  const blokka_options options = MakeOptions(shortLimit, keepLong, joinHyphens, unixEnds);
  std::string output;
  blokka_report report{};
  {
    py::gil_scoped_release released;
    output.reserve(static_cast<size_t>(size) + static_cast<size_t>(size) / 8);
    blokka_reformat_memory(data, static_cast<size_t>(size), AppendOutput, &output, &options,
                           &report);
  }
  return {RunOutcome{report.result, report.system_error, report.output_fate, ""},
          py::bytes(report.result > 0 ? output : std::string())};
}

// A new file beside target, created with the mode a new file gets (the umask applied by the
// system, never read here: other threads may be at work). Returns -1 with errno set.
int OpenTemporary(const std::string& target, std::string& temporary) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::random_device seed;
  std::mt19937_64 draw(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(draw()));
    temporary = folder + "." + target.substr(folder.size()) + "." + suffix;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The command's rules for one input and its output: the input checked first, the output
// refused when it is the input or exists without force, written under a temporary name and
// renamed into place on success; a device or FIFO is written directly. overlap: the run reads
// and writes on a thread beside it where that pays; a batch whose runs already take every
// processor turns it off, as the command's jobs do.
RunOutcome ReformatPath(const std::string& input, const std::string& output, bool force,
                        int shortLimit, bool keepLong, bool joinHyphens, bool unixEnds,
                        bool overlap) {
  py::gil_scoped_release released;
  const int inFd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (inFd < 0) return {BLOKKA_CANT_OPEN_INPUT, errno, BLOKKA_OUTPUT_KEPT, ""};
  struct InputCloser {
    int fd;
    ~InputCloser() { close(fd); }
  } closer{inFd};
  int refused = 0;
  if (!CheckInput(inFd, &refused)) return {BLOKKA_CANT_OPEN_INPUT, refused, BLOKKA_OUTPUT_KEPT, ""};
  if (NameOneFile(inFd, output.c_str())) {
    return {BLOKKA_CANT_OPEN_OUTPUT, 0, BLOKKA_OUTPUT_KEPT, SAME_FILE_TEXT};
  }
  struct stat st;
  const bool exists = stat(output.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode) && !force) {
    return {BLOKKA_CANT_OPEN_OUTPUT, 0, BLOKKA_OUTPUT_KEPT, OUTPUT_EXISTS_TEXT};
  }
  ReformatOptions options;
  options.shortLineLimit = shortLimit;
  options.keepLongLines = keepLong;
  options.joinHyphens = joinHyphens;
  options.unixLineEnds = unixEnds;
  options.overlapEnds = overlap;
  RunReport report;
  const auto run = [&](int outFd) {
    return ReformatFile(nullptr, FileEnd::Descriptor(inFd), FileEnd::Descriptor(outFd), options,
                        &report);
  };
  if (exists && !S_ISREG(st.st_mode)) {
    const int outFd = open(output.c_str(), O_WRONLY | O_CLOEXEC);
    if (outFd < 0) return {BLOKKA_CANT_OPEN_OUTPUT, errno, BLOKKA_OUTPUT_KEPT, ""};
    const ResultCode code = run(outFd);
    if (close(outFd) != 0 && code > 0) return {BLOKKA_WRITE_ERROR, errno, BLOKKA_OUTPUT_KEPT, ""};
    return {code, report.systemError, BLOKKA_OUTPUT_KEPT, ""};
  }
  std::string temporary;
  const int outFd = OpenTemporary(output, temporary);
  if (outFd < 0) return {BLOKKA_CANT_OPEN_OUTPUT, errno, BLOKKA_OUTPUT_KEPT, ""};
  int result = run(outFd);
  int systemError = report.systemError;
  if (result > 0 && exists && fchmod(outFd, st.st_mode & 07777) != 0) {
    result = BLOKKA_WRITE_ERROR;
    systemError = errno;
  }
  if (close(outFd) != 0 && result > 0) {
    result = BLOKKA_WRITE_ERROR;
    systemError = errno;
  }
  if (result > 0 && rename(temporary.c_str(), output.c_str()) != 0) {
    result = BLOKKA_WRITE_ERROR;
    systemError = errno;
  }
  // The output's own name was never touched, so the text claims no deletion either way; only a
  // temporary that stays behind is told.
  if (result > 0) return {result, 0, BLOKKA_OUTPUT_KEPT, ""};
  const bool removed = unlink(temporary.c_str()) == 0;
  return {result, systemError, BLOKKA_OUTPUT_KEPT, removed ? "" : TEMPORARY_LEFT_TEXT};
}

py::bytes OutputName(const std::string& input) {
  return py::bytes(DeriveCommandOutputName(input));
}

// The command's one-line text for an outcome, with the system's reason where there is one.
std::string OutcomeText(int result, int systemError, int fate) {
  return ReportText(static_cast<ResultCode>(result), systemError, static_cast<OutputFate>(fate));
}

// The same text for a failure whose reason came without an errno (some filesystems of the Dask
// batches give only words): the reason in the place of the system's.
std::string ReasonText(int result, const std::string& reason) {
  return ResultSentences(static_cast<ResultCode>(result),
                         reason.empty() ? nullptr : reason.c_str());
}

int ExitStatus(int result) {
  return FindReport(static_cast<ResultCode>(result)).status;
}

}  // namespace

PYBIND11_MODULE(_blokka, module) {
  module.doc() = "The reformatting engine; use the package blokka, which checks the arguments.";
  module.def("reformat_bytes", &ReformatBytes);
  module.def("reformat_path", &ReformatPath);
  module.def("output_name", &OutputName);
  module.def("outcome_text", &OutcomeText);
  module.def("reason_text", &ReasonText);
  module.def("exit_status", &ExitStatus);
  module.def("version", &blokka_version);
  module.attr("INVALID_ARGUMENT") = static_cast<int>(BLOKKA_INVALID_ARGUMENT);
  module.attr("WRITE_ERROR") = static_cast<int>(BLOKKA_WRITE_ERROR);
  module.attr("READ_ERROR") = static_cast<int>(BLOKKA_READ_ERROR);
  module.attr("LINES_TOO_LONG") = static_cast<int>(BLOKKA_LINES_TOO_LONG);
  module.attr("CANT_OPEN_OUTPUT") = static_cast<int>(BLOKKA_CANT_OPEN_OUTPUT);
  module.attr("CANT_OPEN_INPUT") = static_cast<int>(BLOKKA_CANT_OPEN_INPUT);
  module.attr("DONE_IN_RUN") = static_cast<int>(BLOKKA_DONE_IN_RUN);
  module.attr("DONE") = static_cast<int>(BLOKKA_DONE);
  module.attr("EMPTY_INPUT") = static_cast<int>(BLOKKA_EMPTY_INPUT);
  module.attr("OUTPUT_KEPT") = static_cast<int>(BLOKKA_OUTPUT_KEPT);
  module.attr("OUTPUT_EXISTS_TEXT") = OUTPUT_EXISTS_TEXT;
}
