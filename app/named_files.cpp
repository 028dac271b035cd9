// Opening, emptying, closing and deleting of the window's two files around the engine's run.
// Keeps nothing between runs.
#include "named_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Deletes the output named by path only while it is still the regular file the run wrote, so
// that a device such as /dev/full, or a file put there meanwhile, is never removed. A link is
// followed: what is incomplete is the file it points to. What is no longer there to delete is
// neither deleted nor left.
OutputFate DeleteOutput(const char* path, const struct stat& written) {
  if (!S_ISREG(written.st_mode)) return OutputFate::KEPT;
  char* real = realpath(path, nullptr);
  struct stat now;
  OutputFate fate = OutputFate::KEPT;
  if (real && stat(real, &now) == 0 && now.st_dev == written.st_dev &&
      now.st_ino == written.st_ino) {
    fate = unlink(real) == 0 ? OutputFate::DELETED : OutputFate::NOT_DELETED;
  }
  free(real);
  return fate;
}

// The output opened without truncation and emptied only once the engine's checks have found
// that it is not the input: emptying the input would lose it before the refusal. Returns the
// descriptor, or -1 with errno the reason (0 for the input's own file).
int OpenOutput(int inFd, const char* path, struct stat* opened) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  errno = 0;  // the same file is no error of the system's
  const bool refused = fstat(fd, opened) != 0 || NameOneFile(inFd, fd) ||
                       (S_ISREG(opened->st_mode) && opened->st_size > 0 && ftruncate(fd, 0) != 0);
  if (!refused) return fd;
  const int reason = errno;
  close(fd);
  errno = reason;
  return -1;
}

}  // namespace

ResultCode ReformatNamedFiles(ProgressBar* bar, const char* inputPath, const char* outputPath,
                              RunReport* report, OpenedOutput* opened) {
  RunReport unused;
  RunReport& told = report ? *report : unused;
  told = RunReport();

  const int inFd = open(inputPath, O_RDONLY | O_CLOEXEC);
  if (inFd < 0) {
    told.systemError = errno;
    return RF_CANT_OPEN_INPUT;
  }
  if (!CheckInput(inFd, &told.systemError)) {
    close(inFd);
    return RF_CANT_OPEN_INPUT;
  }
  struct stat written;
  const int outFd = OpenOutput(inFd, outputPath, &written);
  if (outFd < 0) {
    told.systemError = errno;
    close(inFd);
    return RF_CANT_OPEN_OUTPUT;
  }
  if (opened) {
    opened->file = written;
    opened->known.store(true, std::memory_order_release);
  }

  ResultCode code =
      ReformatFile(bar, FileEnd::Descriptor(inFd), FileEnd::Descriptor(outFd), {}, &told);
  close(inFd);
  if (close(outFd) != 0 && code > 0) {
    told.systemError = errno;
    told.outputIncomplete = true;
    code = RF_WRITE_ERROR;
  }
  if (told.outputIncomplete) told.fate = DeleteOutput(outputPath, written);
  return code;
}

OutputFate DeleteOpenedOutput(const char* path, const OpenedOutput& opened) {
  if (!opened.known.load(std::memory_order_acquire)) return OutputFate::KEPT;
  return DeleteOutput(path, opened.file);
}
