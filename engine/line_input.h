// Line input: reads the input as a text-mode stream hands it to a line read, trims line ends,
// and keeps the input's size and read position for the progress bar.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_scan.h"
#include "progress.h"

constexpr int LINE_BUFFER_SIZE = 1024;

// One line as the pass sees it: text[0, length) holds the characters before the line's first
// NUL, the newline included, so that the length is measured once, when the line is read. Most
// lines are handed out where they lie in the reader's block; the others are put together in
// storage. Either way SCAN_SLACK bytes past the text stay readable, so the word scan reads
// whole blocks.
struct TextLine {
  TextLine() = default;
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;

  char* text = storage;
  int length = 0;
  char storage[LINE_BUFFER_SIZE + SCAN_SLACK];
};

// Reads lines from a descriptor as a text-mode stream would deliver them to a line read of
// LINE_BUFFER_SIZE bytes: every CR dropped, the first Ctrl-Z ends the input, a newline ends a
// line, a longer line arrives in pieces of LINE_BUFFER_SIZE - 1 characters.
//
// A line that lies whole in the block, without CR or NUL other than a CR right before its
// newline, is handed out in place (the CR's byte then holds the newline): no copy. The line
// ends of such lines are found for a stretch of the block at a time, so that reading a line
// costs no search of its own. The line handed out last stays valid through the next ReadLine
// into another TextLine, because a refill first moves it to its own storage.
//
// Invariants: block_[pos_, end_) holds the bytes read from the descriptor and not yet handed
// out; end_ never lies beyond a Ctrl-Z; block_[0] is at offset base_ of the input.
class LineReader {
 public:
  // block holds capacity bytes and SCAN_SLACK more, which lines handed out in place need.
  LineReader(int fd, char* block, size_t capacity, int64_t startOffset);

  // Reads the next line. Returns false when no line could be read: at the end of the input
  // before any character (line is then unchanged) or after a read error.
  bool ReadLine(TextLine& line) {
    if (held_ == &line) held_ = nullptr;
    // Nearly every line is the next one found by the search: that case is kept small enough to
    // be inlined into the pass.
    if (pos_ < indexedTo_ && HandOutFound(line)) return true;
    return ReadLineOtherwise(line);
  }

  // Takes the lines after line, the one read last, that a joined run would take one by one,
  // each split into words with nothing else happening in between, and returns them as one
  // stretch of bytes (their line ends included; SCAN_SLACK bytes past it stay readable). Those
  // are complete lines already found by the search, each of one piece, neither empty nor
  // starting with a space (so that trimming leaves words or tabs), that end before the bar's
  // next step. When line lies in the block, the stretch begins with it: the bytes between its
  // text and the next line are white space (its newline, a CR, trimmed spaces), which only
  // separate words. Otherwise the stretch is only the lines after it, possibly none.
  size_t TakeJoinableLines(const TextLine& line, const char** stretch);

  // Offset in the input of the first byte not handed out yet; it stops before a Ctrl-Z.
  int64_t Position() const { return base_ + static_cast<int64_t>(pos_); }
  bool Failed() const { return failed_; }

 private:
  // How much of the block one search for line ends covers.
  static constexpr size_t INDEX_SPAN = 4096;
  // The characters a line read stores at most: a longer line comes in pieces of this length.
  static constexpr size_t LIMIT = LINE_BUFFER_SIZE - 1;

  bool Refill();
  void IndexLines();
  // The first newline the search found at or after from (which lies below indexedTo_), or
  // SIZE_MAX when it found none there.
  size_t NextFoundEnd(size_t from) const {
    const size_t offset = from - indexFrom_;
    size_t k = offset / 64;
    uint64_t bits = lineBits_[k] & (~uint64_t{0} << (offset % 64));
    while (bits == 0) {
      if (++k == indexWords_) return SIZE_MAX;
      bits = lineBits_[k];
    }
    return indexFrom_ + 64 * k + static_cast<size_t>(__builtin_ctzll(bits));
  }
  bool HandOutFound(TextLine& line) {
    const size_t newline = NextFoundEnd(pos_);
    if (newline == SIZE_MAX) return false;
    const bool crlf = newline > pos_ && block_[newline - 1] == '\r';
    const size_t length = newline - pos_ + (crlf ? 0 : 1);
    if (length > LIMIT) return false;
    HandOutInPlace(line, length, newline + 1);
    return true;
  }
  bool ReadLineOtherwise(TextLine& line);
  // Hands out block_[pos_, pos_ + length) as line, its last byte made the newline, and moves
  // on to next.
  void HandOutInPlace(TextLine& line, size_t length, size_t next) {
    line.text = block_ + pos_;
    line.text[length - 1] = '\n';  // where a CR before the newline stood
    line.length = static_cast<int>(length);
    pos_ = next;
    held_ = &line;
  }
  bool ReadLineInPlace(TextLine& line);
  bool ReadLineInPieces(TextLine& line);

  int fd_;
  char* block_;
  size_t capacity_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int64_t base_;
  bool ended_ = false;  // nothing more will come: end of file, a Ctrl-Z or a read error
  bool failed_ = false;
  TextLine* held_ = nullptr;  // the line handed out last, while it lies in the block
  // The newlines of block_[indexFrom_, indexedTo_) as IndexLineEnds marks them, in indexWords_
  // words. The lines there need no care; the search stopped at indexedTo_, at the end of its
  // span or at a byte that needs care.
  uint64_t lineBits_[INDEX_SPAN / 64];
  size_t indexFrom_ = 0;
  size_t indexedTo_ = 0;
  size_t indexWords_ = 0;
};

// The input's size in bytes, measured once per run (0 when it cannot be measured: a pipe),
// and the read position after the latest read. Both count every byte of the file, CRs and a
// Ctrl-Z with what follows it included.
extern int64_t InputSize;
extern int64_t InputPos;

// The smallest InputPos at which the bar's percent grows; past the end when there is no bar
// to move (the size is unknown).
extern int64_t NextPercentPos;

// Measures InputSize of the descriptor without moving its read position, and makes the next
// progress report start from the bar's first position, 1.
void MeasureInputSize(int fd);

// Moves the bar to the percent that InputPos has reached, and sets NextPercentPos.
void MoveProgress(ProgressBar* bar);

// Reads the next line and moves the bar to the share of the input read so far, when that
// share has grown to a new whole percent. Returns line, or nullptr when no line was read.
inline TextLine* ReadLineWithProgress(ProgressBar* bar, TextLine& line, LineReader& input) {
  bool got = input.ReadLine(line);
  InputPos = input.Position();
  if (InputPos >= NextPercentPos) MoveProgress(bar);
  return got ? &line : nullptr;
}

// TrimLineEnd for a line that may end in spaces, be empty or lack its newline.
int TrimSpacesBeforeNewline(TextLine& line);

// Removes the spaces (0x20 only) before a line's final newline. Returns 1 for a complete line
// that is not empty; 0 for an empty string, a lone newline, a line of spaces only (which it
// leaves as a lone newline) and a line without newline (left unchanged).
inline int TrimLineEnd(TextLine& line) {
  const char* text = line.text;
  const int length = line.length;
  // Most lines end in a word: nothing to trim.
  if (length >= 2 && text[length - 1] == '\n' && text[length - 2] != ' ' && text[0] != '\n') {
    return 1;
  }
  return TrimSpacesBeforeNewline(line);
}
