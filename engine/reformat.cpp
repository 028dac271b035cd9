// A run's allocation and the checks before it, which every caller makes the same way. Keeps
// nothing between runs.
#include "reformat.h"

#include <errno.h>
#include <sys/stat.h>

#include <memory>
#include <new>

#include "reformat_run.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether out is the regular file that inFd reads: only a regular file can be both read and
// overwritten; a terminal or a pipe at both ends is no conflict.
bool IsInputFile(int inFd, const struct stat& out) {
  struct stat in;
  return fstat(inFd, &in) == 0 && S_ISREG(in.st_mode) && S_ISREG(out.st_mode) && SameFile(in, out);
}

// A run in memory of its own, freed when it ends. Without that memory nothing is read: the run
// ends as a read error before its first line.
ResultCode RunAllocated(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                        const ReformatOptions& options, RunReport& report) {
  const std::unique_ptr<ReformatRun> run(new (std::nothrow) ReformatRun);
  if (!run) {
    report.systemError = ENOMEM;
    return RF_READ_ERROR;
  }
  bool outputStarted = false;
  const ResultCode code = run->Run(bar, source, sink, options, &outputStarted, &report.systemError);
  report.outputIncomplete = code == RF_LINES_TOO_LONG || code == RF_WRITE_ERROR ||
                            (code == RF_READ_ERROR && outputStarted);
  return code;
}

}  // namespace

ResultCode Reformat(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                    const ReformatOptions& options, RunReport* report) {
  RunReport unused;
  RunReport& told = report ? *report : unused;
  told = RunReport();
  return RunAllocated(bar, source, sink, options, told);
}

bool CheckInput(int inFd, int* systemError) {
  struct stat st;
  if (fstat(inFd, &st) != 0) {
    *systemError = errno;
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *systemError = EISDIR;
    return false;
  }
  return true;
}

bool NameOneFile(int inFd, int outFd) {
  struct stat out;
  return fstat(outFd, &out) == 0 && IsInputFile(inFd, out);
}

bool NameOneFile(int inFd, const char* outPath) {
  struct stat out;
  return stat(outPath, &out) == 0 && IsInputFile(inFd, out);
}

bool NameSameFile(const char* pathA, const char* pathB) {
  struct stat a, b;
  return stat(pathA, &a) == 0 && stat(pathB, &b) == 0 && SameFile(a, b);
}

ResultCode ReformatFile(ProgressBar* bar, FileEnd input, FileEnd output,
                        const ReformatOptions& options, RunReport* report) {
  RunReport unused;
  RunReport& told = report ? *report : unused;
  told = RunReport();
  if (!CheckInput(input.fd, &told.systemError)) return RF_CANT_OPEN_INPUT;
  struct stat out;
  errno = 0;  // the same file is no error of the system's
  if (fstat(output.fd, &out) != 0 || IsInputFile(input.fd, out)) {
    told.systemError = errno;
    return RF_CANT_OPEN_OUTPUT;
  }
  DescriptorSource source(input.fd);
  DescriptorSink sink(output.fd);
  return RunAllocated(bar, source, sink, options, told);
}
