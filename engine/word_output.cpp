#include "word_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "byte_scan.h"

namespace {

// The output stream's own buffer: block writes hand their bytes over to it, as to a buffered
// stream of the C library, and it goes to the file in writes of STREAM_SIZE or more, which
// cost the system far less than one write per block.
constexpr size_t STREAM_SIZE = 256 * 1024;
char Stream[STREAM_SIZE + OUTPUT_BUFFER_SIZE + SCAN_SLACK];
size_t StreamFill = 0;  // bytes handed over and not written yet, 0..STREAM_SIZE
int OutputFd = -1;
bool WriteFailed = false;

// OutputBuffer is the stretch of the stream's buffer right after what has been handed over,
// so that a block write hands its bytes over without copying them. Its bytes are those of the
// file: text mode is applied as they are emitted, each newline becoming CR LF.
char* OutputBuffer = Stream;
size_t OutputPos = 0;  // bytes pending in OutputBuffer, 0..OUTPUT_BUFFER_SIZE

// The word held back until the next word or the end of the paragraph decides what follows it.
// A word can be as long as a line, so it is held whole.
char PendingWord[1024 + SCAN_SLACK];
size_t PendingLength = 0;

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

void WriteStream() {
  if (!WriteFailed && !WriteAll(Stream, StreamFill)) WriteFailed = true;
  StreamFill = 0;
}

// The block write: hands the pending bytes over to the stream.
void WritePending() {
  StreamFill += OutputPos;
  OutputPos = 0;
  if (StreamFill > STREAM_SIZE) WriteStream();
  OutputBuffer = Stream + StreamFill;
}

// Between check points a joined run may add more than the buffer holds beyond the threshold,
// so an append that would not fit writes the buffer out first. Where blocks are cut does not
// change the file.
inline char* Reserve(size_t count) {
  if (count > OUTPUT_BUFFER_SIZE - OutputPos) WritePending();
  return OutputBuffer + OutputPos;
}

void ReleasePendingWord() {
  if (PendingLength == 0) return;
  char* out = Reserve(PendingLength + 1);
  CopyWithSlack(out, PendingWord, PendingLength);
  out[PendingLength] = ' ';
  OutputPos += PendingLength + 1;
}

// word must stay readable for SCAN_SLACK bytes past its end: it lies in a line or in the
// output stream.
void HoldWord(const char* word, size_t length) {
  CopyWithSlack(PendingWord, word, length);
  PendingLength = length;
}

}  // namespace

void StartOutput(int fd) {
  StreamFill = 0;
  OutputBuffer = Stream;
  OutputPos = 0;
  OutputFd = fd;
  WriteFailed = false;
}

void EmitBytes(const char* bytes, size_t count) {
  bool newline = count > 0 && bytes[count - 1] == '\n';
  size_t text = newline ? count - 1 : count;
  while (text > 0) {
    char* out = Reserve(text);
    size_t take = text < OUTPUT_BUFFER_SIZE - OutputPos ? text : OUTPUT_BUFFER_SIZE - OutputPos;
    memcpy(out, bytes, take);
    OutputPos += take;
    bytes += take;
    text -= take;
  }
  if (newline) {
    char* out = Reserve(2);
    out[0] = '\r';
    out[1] = '\n';
    OutputPos += 2;
  }
}

void SplitWords(const TextLine& line) {
  const char* const text = line.text;
  const size_t length = static_cast<size_t>(line.length);
  const char* p = text;
  const char* const end = text + length;
  while (p < end && IsWordSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return;
  // All words go out single-spaced in one pass; then the last one is taken back into
  // PendingWord, as the word-by-word hand-over would have left it.
  ReleasePendingWord();
  size_t span = static_cast<size_t>(end - p);
  char* const out = Reserve(span);
  size_t written = CopyWordsSingleSpaced(out, p, span);
  if (out[written - 1] == ' ') --written;
  const void* space = memrchr(out, ' ', written);
  size_t last = space ? static_cast<size_t>(static_cast<const char*>(space) - out) + 1 : 0;
  HoldWord(out + last, written - last);
  OutputPos += last;
}

void StartWords(const TextLine& line) {
  PendingLength = 0;
  SplitWords(line);
}

void EndWordsWithNewline() {
  EmitPendingWord();
  EmitBytes("\n", 1);
}

void EmitPendingWord() { EmitBytes(PendingWord, PendingLength); }

void FlushOutputIfFull() {
  if (OutputPos > FLUSH_THRESHOLD) WritePending();
}

bool WriteOutput() {
  WritePending();
  WriteStream();
  return !WriteFailed;
}

bool OutputFailed() { return WriteFailed; }

size_t PendingOutput() { return OutputPos; }
