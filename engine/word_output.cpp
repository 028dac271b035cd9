#include "word_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

char OutputBuffer[OUTPUT_BUFFER_SIZE];
size_t OutputPos = 0;  // bytes pending in OutputBuffer, 0..OUTPUT_BUFFER_SIZE
int OutputFd = -1;
bool WriteFailed = false;

// The buffer with each newline expanded to CR LF, as a text-mode stream writes it.
char TextModeBlock[2 * OUTPUT_BUFFER_SIZE];

// The word held back until the next word or the end of the paragraph decides what follows it.
// A word can be as long as a line, so it is held whole.
char PendingWord[1024];
size_t PendingLength = 0;

inline bool IsSpace(unsigned char c) { return c == ' ' || static_cast<unsigned char>(c - 9) < 5; }

bool WriteAll(const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t done = write(OutputFd, bytes, count);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += done;
    count -= static_cast<size_t>(done);
  }
  return true;
}

bool WritePending() {
  const char* p = OutputBuffer;
  const char* const end = OutputBuffer + OutputPos;
  char* out = TextModeBlock;
  while (p < end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    memcpy(out, p, static_cast<size_t>(stop - p));
    out += stop - p;
    if (!nl) break;
    *out++ = '\r';
    *out++ = '\n';
    p = nl + 1;
  }
  OutputPos = 0;
  if (!WriteFailed && !WriteAll(TextModeBlock, static_cast<size_t>(out - TextModeBlock))) {
    WriteFailed = true;
  }
  return !WriteFailed;
}

// Between check points a joined run may add more than the buffer holds beyond the threshold,
// so an append that would not fit writes the buffer out first. Where blocks are cut does not
// change the file.
inline void MakeRoom(size_t count) {
  if (count > OUTPUT_BUFFER_SIZE - OutputPos) WritePending();
}

void ReleasePendingWord() {
  if (PendingLength == 0) return;
  MakeRoom(PendingLength + 1);
  memcpy(OutputBuffer + OutputPos, PendingWord, PendingLength);
  OutputPos += PendingLength;
  OutputBuffer[OutputPos++] = ' ';
}

void HoldWord(const char* word, size_t length) {
  memcpy(PendingWord, word, length);
  PendingLength = length;
}

// Emits the words of [p, end) each followed by one space. p is at a word; end is at the first
// byte of a word, after white space, so both scans stop without a bounds test.
void EmitWordsSingleSpaced(const char* p, const char* end) {
  MakeRoom(static_cast<size_t>(end - p));
  char* out = OutputBuffer + OutputPos;
  while (p < end) {
    while (!IsSpace(static_cast<unsigned char>(*p))) *out++ = *p++;
    *out++ = ' ';
    while (IsSpace(static_cast<unsigned char>(*p))) ++p;
  }
  OutputPos = static_cast<size_t>(out - OutputBuffer);
}

}  // namespace

void StartOutput(int fd) {
  OutputPos = 0;
  OutputFd = fd;
  WriteFailed = false;
}

void EmitBytes(const char* bytes, size_t count) {
  while (count > 0) {
    MakeRoom(count);
    size_t take = count < OUTPUT_BUFFER_SIZE - OutputPos ? count : OUTPUT_BUFFER_SIZE - OutputPos;
    memcpy(OutputBuffer + OutputPos, bytes, take);
    OutputPos += take;
    bytes += take;
    count -= take;
  }
}

void AppendWord(const char* word, size_t length) {
  ReleasePendingWord();
  HoldWord(word, length);
}

void SplitWords(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  while (p < end && IsSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return;
  while (IsSpace(static_cast<unsigned char>(end[-1]))) --end;
  const char* last = end;
  while (last > p && !IsSpace(static_cast<unsigned char>(last[-1]))) --last;
  // Every word but the last would pass through PendingWord and straight out again: emit them
  // directly, and hold back only the last.
  if (last > p) {
    ReleasePendingWord();
    EmitWordsSingleSpaced(p, last);
    HoldWord(last, static_cast<size_t>(end - last));
  } else {
    AppendWord(p, static_cast<size_t>(end - p));
  }
}

void StartWords(const char* text, size_t length) {
  PendingLength = 0;
  SplitWords(text, length);
}

void EndWordsWithNewline() {
  EmitPendingWord();
  EmitBytes("\n", 1);
}

void EmitPendingWord() { EmitBytes(PendingWord, PendingLength); }

void FlushOutputIfFull() {
  if (OutputPos > FLUSH_THRESHOLD) WritePending();
}

bool WriteOutput() { return WritePending(); }

bool OutputFailed() { return WriteFailed; }

size_t PendingOutput() { return OutputPos; }
