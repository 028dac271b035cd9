// Same-file test, existence test and the overwrite question. The same-file test comes first,
// so that the user is never asked whether to overwrite the input.
#include "output_check.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "messages.h"
#include "reformat.h"

namespace {

constexpr size_t ANSWER_KEPT = 16;  // enough of an answer to tell "yes" from anything else

// Two paths are compared by text and by file identity; a standard stream only by identity,
// and only as a regular file, since input and output on one terminal are no conflict.
bool NameInputFile(const RunEnds& ends, int inputFd) {
  if (!ends.input.IsStandard() && !ends.output.IsStandard()) {
    return ends.input.path == ends.output.path ||
           NameSameFile(ends.input.path.c_str(), ends.output.path.c_str());
  }
  return ends.output.IsStandard() ? NameOneFile(inputFd, ends.output.standardFd)
                                  : NameOneFile(inputFd, ends.output.path.c_str());
}

// Only a regular file is overwritten; a device or a pipe is written to, and a directory is
// left to the engine to refuse.
bool NameExistingFile(const RunEnd& end) {
  struct stat st;
  return !end.IsStandard() && stat(end.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads one line from standard input a byte at a time, so that not a byte past the answer
// is taken from an input that may be read next. Returns false at end of input.
bool ReadAnswer(std::string& answer) {
  char c;
  for (;;) {
    ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (c == '\n') return true;
    if (answer.size() < ANSWER_KEPT) answer += c;
  }
}

bool IsYes(const std::string& answer) {
  size_t first = answer.find_first_not_of(" \t\r");
  size_t last = answer.find_last_not_of(" \t\r");
  if (first == std::string::npos) return false;
  std::string word = answer.substr(first, last - first + 1);
  return strcasecmp(word.c_str(), "y") == 0 || strcasecmp(word.c_str(), "yes") == 0;
}

bool AskOverwrite(const std::string& outputName) {
  std::string prompt = "blokka: " + outputName + ": " + OVERWRITE_QUESTION + " [y/N] ";
  std::fwrite(prompt.data(), 1, prompt.size(), stderr);
  std::string answer;
  if (!ReadAnswer(answer)) {
    std::fputc('\n', stderr);  // end the prompt's line after an end-of-input keystroke
    return false;
  }
  return IsYes(answer);
}

// The file a path names, as one text for every name of it: a file's real path, or for a file not
// there yet its directory's real path and its own name.
std::string IdentifyFile(const std::string& path) {
  if (char* real = realpath(path.c_str(), nullptr)) {
    std::string identity = real;
    free(real);
    return identity;
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  char* realFolder = realpath(folder.c_str(), nullptr);
  if (!realFolder) return path;
  std::string identity = std::string(realFolder) + "/" + path.substr(slash + 1);
  free(realFolder);
  return identity;
}

}  // namespace

bool ClaimOutput(const RunEnd& output, std::vector<std::string>& claimed) {
  if (output.IsStandard()) return true;
  std::string identity = IdentifyFile(output.path);
  for (const std::string& earlier : claimed) {
    if (earlier == identity) return false;
  }
  claimed.push_back(identity);
  return true;
}

bool ClearOutput(const RunEnds& ends, int inputFd, bool force) {
  if (NameInputFile(ends, inputFd)) {
    PrintMessage(ends.output.name, SAME_FILE_TEXT);
    return false;
  }
  if (force || !NameExistingFile(ends.output)) return true;
  if (isatty(STDIN_FILENO)) return AskOverwrite(ends.output.name);
  PrintMessage(ends.output.name, OUTPUT_EXISTS_TEXT);
  return false;
}
