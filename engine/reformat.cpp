#include "reformat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "line_input.h"
#include "word_output.h"

namespace {

// Large enough that a read call fetches many lines; the engine's memory does not grow with
// the input.
constexpr size_t INPUT_BLOCK_SIZE = 256 * 1024;
char InputBlock[INPUT_BLOCK_SIZE + SCAN_SLACK];

bool IsShort(int length) { return length <= SHORT_LINE_MAX; }

// The reformatting pass over the lines of input. Returns the result code; on RF_READ_ERROR
// firstLineRead tells whether the output has been started.
ResultCode RunPass(ProgressBar* bar, LineReader& input, bool& firstLineRead) {
  TextLine lines[2];
  TextLine* cur = &lines[0];
  TextLine* next = &lines[1];

  firstLineRead = ReadLineWithProgress(bar, *cur, input) != nullptr;
  if (!firstLineRead) return RF_READ_ERROR;
  TrimLineEnd(*cur);
  bool shortAfterLong = false;

  for (;;) {
    if (!ReadLineWithProgress(bar, *next, input)) {
      if (input.Failed()) return RF_READ_ERROR;
      EmitLine(*cur);
      return RF_DONE;
    }
    TrimLineEnd(*next);
    FlushOutputIfFull();
    if (OutputFailed()) return RF_WRITE_ERROR;

    if (cur->text[0] == '\n') {
      std::swap(cur, next);
      EmitNewline();
      shortAfterLong = false;
      continue;
    }

    // Measured here once; a joined run keeps deciding with these two values.
    const int curLen = cur->length;
    const int nextLen = next->length;
    if (curLen > LONG_LINE_MAX) return RF_LINES_TOO_LONG;

    if (shortAfterLong) {
      StartWords(*cur);
      EndWordsWithNewline();
      if (!IsShort(nextLen)) shortAfterLong = false;
      std::swap(cur, next);
      continue;
    }
    if (IsShort(curLen) && IsShort(nextLen)) {
      EmitLine(*cur);
      std::swap(cur, next);
      continue;
    }

    StartWords(*cur);
    for (;;) {
      FlushOutputIfFull();
      if (OutputFailed()) return RF_WRITE_ERROR;
      if (next->text[0] == ' ' || IsShort(curLen) || IsShort(nextLen)) {
        shortAfterLong = true;
        break;
      }
      const char* stretch;
      const size_t length = input.TakeJoinableLines(*next, &stretch);
      if (stretch != next->text) SplitWords(*next);
      if (length > 0) SplitWords(stretch, length);
      if (!ReadLineWithProgress(bar, *next, input)) {
        if (input.Failed()) return RF_READ_ERROR;
        EmitPendingWord();
        return RF_DONE_IN_RUN;
      }
      if (TrimLineEnd(*next) == 0) break;
    }
    EndWordsWithNewline();
    if (!IsShort(nextLen)) shortAfterLong = false;
    std::swap(cur, next);
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Deletes the output named by path only while it is still the regular file the run wrote, so
// that a device such as /dev/full, or a file put there meanwhile, is never removed. A link is
// followed: what is incomplete is the file it points to.
void DeleteOutput(const char* path, const struct stat& written) {
  if (!S_ISREG(written.st_mode)) return;
  char* real = realpath(path, nullptr);
  struct stat now;
  if (real && stat(real, &now) == 0 && SameFile(now, written)) unlink(real);
  free(real);
}

}  // namespace

bool NameSameFile(const char* pathA, const char* pathB) {
  struct stat a, b;
  return stat(pathA, &a) == 0 && stat(pathB, &b) == 0 && SameFile(a, b);
}

ResultCode ReformatFile(ProgressBar* bar, FileEnd input, FileEnd output) {
  StartOutput(-1);

  int inFd = input.path ? open(input.path, O_RDONLY | O_CLOEXEC) : input.fd;
  if (inFd < 0) return RF_CANT_OPEN_INPUT;
  auto closeInput = [&] {
    if (input.path) close(inFd);
  };
  struct stat inStat;
  if (fstat(inFd, &inStat) != 0 || S_ISDIR(inStat.st_mode)) {
    closeInput();
    return RF_CANT_OPEN_INPUT;
  }

  // Opened without truncation: the output is emptied only once it is known not to be the input.
  int outFd = output.path ? open(output.path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666) : output.fd;
  if (outFd < 0) {
    closeInput();
    return RF_CANT_OPEN_OUTPUT;
  }
  auto closeOutput = [&] { return output.path ? close(outFd) == 0 : true; };
  struct stat outStat;
  bool refused = fstat(outFd, &outStat) != 0 ||
                 (S_ISREG(inStat.st_mode) && S_ISREG(outStat.st_mode) && SameFile(inStat, outStat)) ||
                 (output.path && S_ISREG(outStat.st_mode) && outStat.st_size > 0 && ftruncate(outFd, 0) != 0);
  if (refused) {
    closeOutput();
    closeInput();
    return RF_CANT_OPEN_OUTPUT;
  }

  StartOutput(outFd);
  MeasureInputSize(inFd);
  if (bar) bar->SetPos(1);
  LineReader reader(inFd, InputBlock, INPUT_BLOCK_SIZE, InputPos);
  bool firstLineRead = false;
  ResultCode code = RunPass(bar, reader, firstLineRead);
  if (code > 0 && !WriteOutput()) code = RF_WRITE_ERROR;

  closeInput();
  if (!closeOutput() && code > 0) code = RF_WRITE_ERROR;
  bool incomplete = code == RF_LINES_TOO_LONG || code == RF_WRITE_ERROR ||
                    (code == RF_READ_ERROR && firstLineRead);
  if (incomplete && output.path) DeleteOutput(output.path, outStat);
  return code;
}

ResultCode ReformatFile(ProgressBar* bar, const char* inputPath, const char* outputPath) {
  return ReformatFile(bar, FileEnd::Path(inputPath), FileEnd::Path(outputPath));
}
