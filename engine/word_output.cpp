#include "word_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "byte_scan.h"

namespace {

// The output stream's own buffer: block writes hand their bytes over to it, as to a buffered
// stream of the C library, and it goes to the file in writes of exactly STREAM_SIZE bytes
// (only the last write is shorter), which cost the system far less than one write per block.
// Whole writes keep every write at a multiple of STREAM_SIZE in the file, where the page cache
// takes the bytes in larger pieces: 256 MiB of output took 10 to 15 ms less system time than
// in writes of whatever had gathered.
constexpr size_t STREAM_SIZE = 256 * 1024;
char Stream[STREAM_SIZE + OUTPUT_BUFFER_SIZE + SCAN_SLACK];
size_t StreamFill = 0;  // bytes handed over and not written yet, below STREAM_SIZE between blocks
int OutputFd = -1;
bool WriteFailed = false;

// OutputBuffer is the stretch of the stream's buffer right after what has been handed over,
// so that a block write hands its bytes over without copying them. Its bytes are those of the
// file: text mode is applied as they are emitted, each newline becoming CR LF.
char* OutputBuffer = Stream;
size_t OutputPos = 0;  // bytes pending in OutputBuffer, 0..OUTPUT_BUFFER_SIZE

// The word held back until the next word or the end of the paragraph decides what follows it.
// SplitWords leaves it where it was written, right after the pending bytes of OutputBuffer, so
// that letting it go costs one space. Once emitted it stays pending (it may be emitted again),
// and then it is kept in PendingWord, since the buffer's bytes after it are no longer its own.
char PendingWord[1024 + SCAN_SLACK];
size_t PendingLength = 0;
bool PendingInPlace = false;  // the word is at OutputBuffer + OutputPos, else in PendingWord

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

// Writes the stream's first count bytes and moves the rest to its start. After a failed write
// nothing more reaches the file.
void WriteStream(size_t count) {
  if (!WriteFailed && !WriteAll(Stream, count)) WriteFailed = true;
  StreamFill -= count;
  memmove(Stream, Stream + count, StreamFill);
}

// The block write: hands the pending bytes over to the stream, which writes its first
// STREAM_SIZE bytes once it holds them and keeps the rest at its start. A word held in place
// moves along to the start of the next stretch, which is where it already is unless the stream
// was written (the rest moved over takes no more than the space before the word).
void WritePending() {
  const char* word = OutputBuffer + OutputPos;
  StreamFill += OutputPos;
  OutputPos = 0;
  if (StreamFill >= STREAM_SIZE) WriteStream(STREAM_SIZE);
  OutputBuffer = Stream + StreamFill;
  if (PendingInPlace && word != OutputBuffer) memcpy(OutputBuffer, word, PendingLength);
}

// Between check points a joined run may add more than the buffer holds beyond the threshold,
// so an append that would not fit writes the buffer out first. Where blocks are cut does not
// change the file.
inline char* Reserve(size_t count) {
  if (count > OUTPUT_BUFFER_SIZE - OutputPos) WritePending();
  return OutputBuffer + OutputPos;
}

// Moves a word held in place to PendingWord, before other bytes take its place.
void StashPendingWord() {
  CopyWithSlack(PendingWord, OutputBuffer + OutputPos, PendingLength);
  PendingInPlace = false;
}

}  // namespace

void StartOutput(int fd) {
  StreamFill = 0;
  OutputBuffer = Stream;
  OutputPos = 0;
  OutputFd = fd;
  WriteFailed = false;
  PendingLength = 0;
  PendingInPlace = false;
}

void EmitBytes(const char* bytes, size_t count) {
  if (PendingInPlace) StashPendingWord();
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
  if (newline) EmitNewline();
}

void EmitLine(const TextLine& line) {
  if (PendingInPlace) StashPendingWord();
  const size_t count = static_cast<size_t>(line.length);
  const bool newline = count > 0 && line.text[count - 1] == '\n';
  const size_t text = newline ? count - 1 : count;
  CopyWithSlack(Reserve(text), line.text, text);
  OutputPos += text;
  if (newline) EmitNewline();
}

void EmitNewline() {
  if (PendingInPlace) StashPendingWord();
  char* out = Reserve(2);
  out[0] = '\r';
  out[1] = '\n';
  OutputPos += 2;
}

void SplitWords(const TextLine& line) { SplitWords(line.text, static_cast<size_t>(line.length)); }

void SplitWords(const char* const text, const size_t length) {
  const char* p = text;
  const char* const end = text + length;
  while (p < end && IsWordSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return;
  // The pending word goes out with a space, then all words of the line single-spaced in one
  // pass; the last one of them stays where it is, as the new pending word.
  size_t span = static_cast<size_t>(end - p);
  char* const out = Reserve(PendingLength + 1 + span);
  if (!PendingInPlace) CopyWithSlack(out, PendingWord, PendingLength);
  PendingInPlace = true;
  size_t from = PendingLength == 0 ? 0 : PendingLength + 1;
  out[PendingLength] = ' ';
  size_t written = from + CopyWordsSingleSpaced(out + from, p, span);
  if (out[written - 1] == ' ') --written;
  size_t last = AfterLastSpace(out, written);
  PendingLength = written - last;
  OutputPos += last;
}

void StartWords(const TextLine& line) {
  PendingLength = 0;
  PendingInPlace = false;
  SplitWords(line);
}

void EndWordsWithNewline() {
  EmitPendingWord();
  EmitNewline();
}

void EmitPendingWord() {
  if (!PendingInPlace) {
    EmitBytes(PendingWord, PendingLength);
    return;
  }
  OutputPos += PendingLength;
  CopyWithSlack(PendingWord, OutputBuffer + OutputPos - PendingLength, PendingLength);
  PendingInPlace = false;
}

void FlushOutputIfFull() {
  if (OutputPos > FLUSH_THRESHOLD) WritePending();
}

bool WriteOutput() {
  WritePending();
  WriteStream(StreamFill);
  return !WriteFailed;
}

bool OutputFailed() { return WriteFailed; }

size_t PendingOutput() { return OutputPos; }
