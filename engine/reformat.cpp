// A run's allocation, the checks before it and, for files named by path, their opening, closing
// and, when a run fails, deleting. Keeps nothing between runs.
#include "reformat.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "reformat_run.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Deletes the output named by path only while it is still the regular file the run wrote, so
// that a device such as /dev/full, or a file put there meanwhile, is never removed. A link is
// followed: what is incomplete is the file it points to. What is no longer there to delete is
// neither deleted nor left.
OutputFate DeleteOutput(const char* path, const struct stat& written) {
  if (!S_ISREG(written.st_mode)) return OutputFate::KEPT;
  char* real = realpath(path, nullptr);
  struct stat now;
  OutputFate fate = OutputFate::KEPT;
  if (real && stat(real, &now) == 0 && SameFile(now, written)) {
    fate = unlink(real) == 0 ? OutputFate::DELETED : OutputFate::NOT_DELETED;
  }
  free(real);
  return fate;
}

// Whether out is the regular file that inFd reads: only a regular file can be both read and
// overwritten; a terminal or a pipe at both ends is no conflict.
bool IsInputFile(int inFd, const struct stat& out) {
  struct stat in;
  return fstat(inFd, &in) == 0 && S_ISREG(in.st_mode) && S_ISREG(out.st_mode) && SameFile(in, out);
}

// A failure and its errno, taken before any cleanup call can change errno.
ResultCode Fail(ResultCode code, RunReport& report) {
  report.systemError = errno;
  return code;
}

// A run in memory of its own, freed when it ends. Without that memory nothing is read: the run
// ends as a read error before its first line.
ResultCode RunAllocated(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                        const ReformatOptions& options, bool* outputStarted, int* systemError) {
  const std::unique_ptr<ReformatRun> run(new (std::nothrow) ReformatRun);
  if (!run) {
    *systemError = ENOMEM;
    return RF_READ_ERROR;
  }
  return run->Run(bar, source, sink, options, outputStarted, systemError);
}

}  // namespace

ResultCode Reformat(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                    const ReformatOptions& options, RunReport* report) {
  RunReport unused;
  RunReport& told = report ? *report : unused;
  told = RunReport();
  bool outputStarted = false;
  return RunAllocated(bar, source, sink, options, &outputStarted, &told.systemError);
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

  int inFd = input.path ? open(input.path, O_RDONLY | O_CLOEXEC) : input.fd;
  if (inFd < 0) return Fail(RF_CANT_OPEN_INPUT, told);
  auto closeInput = [&] {
    if (input.path) close(inFd);
  };
  if (!CheckInput(inFd, &told.systemError)) {
    closeInput();
    return RF_CANT_OPEN_INPUT;
  }

  // Opened without truncation: the output is emptied only once it is known not to be the input.
  int outFd = output.path ? open(output.path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666) : output.fd;
  if (outFd < 0) {
    Fail(RF_CANT_OPEN_OUTPUT, told);
    closeInput();
    return RF_CANT_OPEN_OUTPUT;
  }
  auto closeOutput = [&] { return output.path ? close(outFd) == 0 : true; };
  struct stat outStat;
  errno = 0;  // the same file is no error of the system's
  bool refused =
      fstat(outFd, &outStat) != 0 || NameOneFile(inFd, outFd) ||
      (output.path && S_ISREG(outStat.st_mode) && outStat.st_size > 0 && ftruncate(outFd, 0) != 0);
  if (refused) {
    Fail(RF_CANT_OPEN_OUTPUT, told);
    closeOutput();
    closeInput();
    return RF_CANT_OPEN_OUTPUT;
  }

  DescriptorSource source(inFd);
  DescriptorSink sink(outFd);
  bool outputStarted = false;
  ResultCode code = RunAllocated(bar, source, sink, options, &outputStarted, &told.systemError);

  closeInput();
  if (!closeOutput() && code > 0) code = Fail(RF_WRITE_ERROR, told);
  bool incomplete = code == RF_LINES_TOO_LONG || code == RF_WRITE_ERROR ||
                    (code == RF_READ_ERROR && outputStarted);
  if (incomplete && output.path) told.fate = DeleteOutput(output.path, outStat);
  return code;
}

ResultCode ReformatFile(ProgressBar* bar, const char* inputPath, const char* outputPath,
                        RunReport* report) {
  return ReformatFile(bar, FileEnd::Path(inputPath), FileEnd::Path(outputPath), {}, report);
}
