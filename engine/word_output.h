// Word assembly and the output buffer: whole lines are copied, words are joined with single
// spaces, and the output gathers in one buffer that goes to the run's sink in large blocks.
#pragma once

#include <cstddef>

#include "byte_ends.h"
#include "line_input.h"

constexpr int OUTPUT_BUFFER_SIZE = 32757;
constexpr int FLUSH_THRESHOLD = 31733;

// One run's output: its buffers are members, so that the object is large (about 300 KB) and
// lives in its run, allocated once for the run whatever the output's size.
class WordOutput {
 public:
  // Starts a run writing to sink, which must outlive it: the buffer empty, no word pending, no
  // write failed yet. Each newline goes out as CR LF, as a text-mode stream writes it, or as LF
  // with unixLineEnds.
  void Start(ByteSink& sink, bool unixLineEnds = false);

  // Copies bytes to the buffer: a line, a word or a lone newline, so a newline can stand only
  // at the end.
  void EmitBytes(const char* bytes, size_t count);

  // EmitBytes for a line as read, and for a lone newline: the two the pass emits most, each a
  // few stores instead of a general copy (a line's text is followed by SCAN_SLACK readable
  // bytes).
  void EmitLine(const TextLine& line);
  void EmitNewline() {
    if (pendingInPlace_) StashPendingWord();
    char* out = Reserve(2);
    out[0] = newline_[0];
    out[1] = newline_[1];
    pos_ += newlineLength_;
  }

  // Hands every word of the line on in order: each word emits the pending one (if any) and a
  // space, and becomes pending itself, so that the last one stays pending. Words are runs of
  // bytes other than tab, LF, VT, FF, CR and space.
  void SplitWords(const TextLine& line) { SplitWords(line.text, static_cast<size_t>(line.length)); }

  // SplitWords on the bytes text[0, length), which may hold several lines: their line ends
  // separate words like any white space. SCAN_SLACK bytes past them must stay readable.
  void SplitWords(const char* text, size_t length) { SplitWordsAfter(text, length, 1); }

  // SplitWords for a line whose first word continues the pending word, which ends with a hyphen:
  // the hyphen is dropped and the two become one pending word (or more words follow).
  void SplitWordsOntoPending(const TextLine& line) {
    --pendingLength_;
    SplitWordsAfter(line.text, static_cast<size_t>(line.length), 0);
  }

  // The pending word's bytes, valid until the next call that emits.
  const char* PendingWord() const { return pendingInPlace_ ? buffer_ + pos_ : pendingWord_; }
  size_t PendingLength() const { return pendingLength_; }

  // Begins a joined paragraph: no word pending, then SplitWords.
  void StartWords(const TextLine& line);

  // Emits the pending word (possibly empty) and a newline; the word stays pending.
  void EndWordsWithNewline();

  // Emits the pending word alone: the paragraph ends with the input, without a line end.
  void EmitPendingWord();

  // Emits a newline unless the output is empty or ends with one already.
  void EndLastLine();

  // Check point: writes the buffer out to the output stream, with one block write, when more
  // than FLUSH_THRESHOLD bytes are pending. The stream reaches the file in larger writes.
  void FlushIfFull() {
    if (pos_ > FLUSH_THRESHOLD) WritePending();
  }

  // Writes out whatever is pending and empties the stream into the file. Returns false if this
  // or any earlier write of the run failed; after a failure nothing more reaches the file.
  bool Finish();

  // True once a write of this run has failed; Error() is then the errno of that write.
  bool Failed() const { return writeFailed_; }
  int Error() const { return error_; }

  // Bytes waiting to be written, CR LF counted as two, for tests of the check points.
  size_t Pending() const { return pos_; }

  // The stream's own buffer goes to the file in writes of exactly STREAM_SIZE bytes (only the
  // last write is shorter), which cost the system far less than one write per block. Whole
  // writes keep every write at a multiple of STREAM_SIZE in the file, where the page cache
  // takes the bytes in larger pieces.
  static constexpr size_t STREAM_SIZE = 256 * 1024;
  // The stream's room, the size of a block a sink lends it: STREAM_SIZE bytes to write, what a
  // block write may add beyond them, and the slack of the scans that write there.
  static constexpr size_t STREAM_ROOM = STREAM_SIZE + OUTPUT_BUFFER_SIZE + SCAN_SLACK;

 private:
  void WriteStream(size_t count);
  void WritePending();
  // Between check points a joined run may add more than the buffer holds beyond the threshold,
  // so an append that would not fit writes the buffer out first. Where blocks are cut does not
  // change the file.
  char* Reserve(size_t count) {
    if (count > OUTPUT_BUFFER_SIZE - pos_) WritePending();
    return buffer_ + pos_;
  }
  void StashPendingWord();
  // SplitWords with gap bytes (a space, or none) between the pending word and the first word.
  void SplitWordsAfter(const char* text, size_t length, size_t gap);

  // The stream's block for the write after this one, moving the bytes not written yet there:
  // a block the sink lends, so that it writes the stream without a copy, or ownStream_.
  char* NextStream(size_t written);

  // Block writes hand their bytes over to the stream, as to a buffered stream of the C
  // library. streamFill_ counts the bytes handed over and not written yet, below STREAM_SIZE
  // between blocks. The stream lies in ownStream_ or in a block the sink lent for it, which
  // stays the sink's: it may lie there until the next Start.
  char ownStream_[STREAM_ROOM];
  char* stream_ = ownStream_;
  size_t streamFill_ = 0;
  ByteSink* sink_ = nullptr;
  bool writeFailed_ = false;
  int error_ = 0;
  // The last byte written to the file, while anything has been: EndLastLine needs it once the
  // buffer and the stream are empty.
  bool wroteAny_ = false;
  char lastWritten_ = 0;
  // A newline's bytes as they go out; both are stored, newlineLength_ of them count.
  char newline_[2] = {'\r', '\n'};
  size_t newlineLength_ = 2;

  // The buffer is the stretch of the stream right after what has been handed over, so that a
  // block write hands its bytes over without copying them. Its bytes are those of the file:
  // text mode is applied as they are emitted, each newline becoming CR LF. pos_ counts the
  // bytes pending in it, 0..OUTPUT_BUFFER_SIZE.
  char* buffer_ = ownStream_;
  size_t pos_ = 0;

  // The word held back until the next word or the end of the paragraph decides what follows
  // it. SplitWords leaves it where it was written, right after the pending bytes of the buffer,
  // so that letting it go costs one space. Once emitted it stays pending (it may be emitted
  // again), and then it is kept in pendingWord_, since the buffer's bytes after it are no
  // longer its own. A word lies in one line, which takes LINE_BYTES_MAX bytes at most.
  char pendingWord_[LINE_BYTES_MAX + SCAN_SLACK];
  size_t pendingLength_ = 0;
  bool pendingInPlace_ = false;  // the word is at buffer_ + pos_, else in pendingWord_
};
