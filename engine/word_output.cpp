// The output's stream and word assembly: block writes, the held-back word, check points.
// Keeps nothing outside the WordOutput it works on.
#include "word_output.h"

#include <cstring>

#include "byte_scan.h"

// Writes the stream's first count bytes and moves the rest to the start of the stream's next
// block. After a failed write nothing more reaches the file.
void WordOutput::WriteStream(size_t count) {
  if (count > 0) {
    wroteAny_ = true;
    lastWritten_ = stream_[count - 1];
  }
  if (!writeFailed_ && count > 0 && !sink_->Write(stream_, count, &error_)) writeFailed_ = true;
  streamFill_ -= count;
  stream_ = NextStream(count);
}

char* WordOutput::NextStream(size_t written) {
  if (stream_ == ownStream_ || written == 0) {
    memmove(stream_, stream_ + written, streamFill_);
    return stream_;
  }
  // A lent block, once written, is the sink's again: the stream goes on in the next one.
  char* const lent = writeFailed_ ? nullptr : sink_->LendBlock(STREAM_ROOM);
  char* const next = lent ? lent : ownStream_;
  memcpy(next, stream_ + written, streamFill_);
  return next;
}

// The block write: hands the pending bytes over to the stream, which writes its first
// STREAM_SIZE bytes once it holds them and keeps the rest at its start. A word held in place
// moves along to the start of the next stretch, which is where it already is unless the stream
// was written (the rest moved over takes no more than the space before the word).
void WordOutput::WritePending() {
  const char* word = buffer_ + pos_;
  streamFill_ += pos_;
  pos_ = 0;
  if (streamFill_ >= STREAM_SIZE) WriteStream(STREAM_SIZE);
  buffer_ = stream_ + streamFill_;
  if (pendingInPlace_ && word != buffer_) memcpy(buffer_, word, pendingLength_);
}

// Moves a word held in place to pendingWord_, before other bytes take its place.
void WordOutput::StashPendingWord() {
  CopyWithSlack(pendingWord_, buffer_ + pos_, pendingLength_);
  pendingInPlace_ = false;
}

void WordOutput::Start(ByteSink& sink, bool unixLineEnds) {
  char* const lent = sink.LendBlock(STREAM_ROOM);
  stream_ = lent ? lent : ownStream_;
  streamFill_ = 0;
  buffer_ = stream_;
  pos_ = 0;
  sink_ = &sink;
  writeFailed_ = false;
  error_ = 0;
  wroteAny_ = false;
  newline_[0] = unixLineEnds ? '\n' : '\r';
  newlineLength_ = unixLineEnds ? 1 : 2;
  pendingLength_ = 0;
  pendingInPlace_ = false;
}

void WordOutput::EmitBytes(const char* bytes, size_t count) {
  if (pendingInPlace_) StashPendingWord();
  bool newline = count > 0 && bytes[count - 1] == '\n';
  size_t text = newline ? count - 1 : count;
  while (text > 0) {
    char* out = Reserve(text);
    size_t take = text < OUTPUT_BUFFER_SIZE - pos_ ? text : OUTPUT_BUFFER_SIZE - pos_;
    memcpy(out, bytes, take);
    pos_ += take;
    bytes += take;
    text -= take;
  }
  if (newline) EmitNewline();
}

void WordOutput::EmitLine(const TextLine& line) {
  if (pendingInPlace_) StashPendingWord();
  const size_t count = static_cast<size_t>(line.length);
  const bool newline = count > 0 && line.text[count - 1] == '\n';
  const size_t text = newline ? count - 1 : count;
  CopyWithSlack(Reserve(text), line.text, text);
  pos_ += text;
  if (newline) EmitNewline();
}

void WordOutput::SplitWordsAfter(const char* const text, const size_t length, const size_t gap) {
  const char* p = text;
  const char* const end = text + length;
  while (p < end && IsWordSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return;
  // The pending word goes out with a space, then all words of the line single-spaced in one
  // pass; the last one of them stays where it is, as the new pending word.
  size_t span = static_cast<size_t>(end - p);
  char* const out = Reserve(pendingLength_ + 1 + span);
  if (!pendingInPlace_) CopyWithSlack(out, pendingWord_, pendingLength_);
  pendingInPlace_ = true;
  size_t from = pendingLength_ == 0 ? 0 : pendingLength_ + gap;
  out[pendingLength_] = ' ';
  size_t written = from + CopyWordsSingleSpaced(out + from, p, span);
  if (out[written - 1] == ' ') --written;
  size_t last = AfterLastSpace(out, written);
  pendingLength_ = written - last;
  pos_ += last;
}

void WordOutput::StartWords(const TextLine& line) {
  pendingLength_ = 0;
  pendingInPlace_ = false;
  SplitWords(line);
}

void WordOutput::EndWordsWithNewline() {
  EmitPendingWord();
  EmitNewline();
}

void WordOutput::EmitPendingWord() {
  if (!pendingInPlace_) {
    EmitBytes(pendingWord_, pendingLength_);
    return;
  }
  pos_ += pendingLength_;
  CopyWithSlack(pendingWord_, buffer_ + pos_ - pendingLength_, pendingLength_);
  pendingInPlace_ = false;
}

void WordOutput::EndLastLine() {
  const char* last = pos_ > 0          ? buffer_ + pos_ - 1
                     : streamFill_ > 0 ? stream_ + streamFill_ - 1
                     : wroteAny_       ? &lastWritten_
                                       : nullptr;
  if (last && *last != '\n') EmitNewline();
}

bool WordOutput::Finish() {
  WritePending();
  WriteStream(streamFill_);
  return !writeFailed_;
}
