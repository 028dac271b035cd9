// Line input: reads the input as a text-mode stream hands it to a line read, one line or a
// stretch of lines at a time. Keeps the read block and where in it the next line starts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_ends.h"
#include "byte_scan.h"

// The characters a line read takes, its terminating NUL included: a longer line comes in pieces
// of LINE_BUFFER_SIZE - 1 characters. A character is a UTF-8 sequence or a byte (utf8.h).
constexpr int LINE_BUFFER_SIZE = 1024;
// The bytes a line or a piece takes at most: every character a sequence of 4 bytes.
constexpr int LINE_BYTES_MAX = 4 * (LINE_BUFFER_SIZE - 1);

// One line as the pass sees it: text[0, length) holds the bytes before the line's first NUL,
// the newline included, and surplus of them continue a character, so that its length in
// characters is measured once, when the line is read. Most lines are handed out where they lie
// in the reader's block; the others are put together in storage. Either way SCAN_SLACK bytes
// past the text stay readable, so the word scan reads whole blocks.
struct TextLine {
  TextLine() = default;
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;

  char* text = storage;
  int length = 0;
  // length minus the characters: unchanged when spaces are trimmed, 0 for ASCII.
  int surplus = 0;
  char storage[LINE_BYTES_MAX + SCAN_SLACK];
  // Only for a line whose text does not end with its newline, which only the general read hands
  // out (the fast ones never set them): whether the read stopped at LINE_BUFFER_SIZE - 1
  // characters, so that the input line goes on in the next read, and whether a NUL ended the
  // text, so that the bytes read after it are not in the text.
  bool goesOn = false;
  bool cutAtNul = false;
};

// What a read of a line came to.
enum class LineRead {
  LINE,    // a line was read
  END,     // the input is over: no character was left before its end or a Ctrl-Z
  FAILED,  // a read of the descriptor failed, whatever of the line was read before it
};

// Reads lines from a source as a text-mode stream would deliver them to a line read of
// LINE_BUFFER_SIZE characters: every CR dropped, the first Ctrl-Z ends the input, a newline ends
// a line, a longer line arrives in pieces of LINE_BUFFER_SIZE - 1 characters, which never cut a
// UTF-8 sequence.
//
// A line that lies whole in the block, without CR or NUL other than a CR right before its
// newline, is handed out in place (the CR's byte then holds the newline): no copy. The line
// ends of such lines are found for a stretch of the block at a time, so that reading a line
// costs no search of its own. The line handed out last stays valid through the next ReadLine
// into another TextLine, because a refill first moves it to its own storage.
//
// The reader knows lines, not what they mean: which lines go together is its caller's choice.
//
// Invariants: carry_[carryAt_, carried_) and then block_[pos_, end_) hold the bytes read from the
// source and not yet handed out; end_ never lies beyond a Ctrl-Z; block_[0] is at offset
// base_ of the input; while a carry is held, nothing is indexed ahead (indexedTo_ is 0).
class LineReader {
 public:
  // The byte that ends the input for a text-mode stream: Ctrl-Z.
  static constexpr char END_BYTE = 0x1A;

  // block holds capacity bytes and SCAN_SLACK more, which lines handed out in place need. A
  // source that lends its own blocks is read in those instead.
  LineReader(char* block, size_t capacity) : ownBlock_(block), block_(block), capacity_(capacity) {}

  // Begins reading source, which stands at offset startOffset of the input, with nothing read
  // yet. source must outlive the reading.
  void Start(ByteSource& source, int64_t startOffset);

  // Reads the next line into line, which is unchanged unless a line was read. After FAILED,
  // Error() tells the read's errno, and every later read fails as well.
  LineRead ReadLine(TextLine& line) {
    if (held_ == &line) held_ = nullptr;
    // Nearly every line is the next one found by the search: that case is kept small enough to
    // be inlined into the pass.
    if (pos_ < indexedTo_ && HandOutFound(line)) return LineRead::LINE;
    return ReadLineOtherwise(line);
  }

  // Takes the lines after line, the one read last, that are already found by the search and
  // that take(text, length) accepts, and returns them as one stretch of bytes (their line ends
  // included; SCAN_SLACK bytes past it stay readable). It stops at the first line it refuses,
  // at a line of lengthLimit bytes or more, and at one of LIMIT or more in any case (it may be
  // too long for one piece): a caller's own length limit so costs no test of its own. It stops
  // at a line whose end would bring the read position to stopAt or past it, and where the
  // search stopped. take sees each line's bytes before its newline, length of them (a CR
  // before the newline included), and is meant to be cheap. The lines taken are not
  // measured: they need no count.
  //
  // When line lies in the block, the stretch begins with it: the bytes between its text and
  // the next line are white space (its newline, a CR, trimmed spaces). Otherwise the stretch is
  // only the lines after it, possibly none.
  template <class Take>
  size_t TakeLines(const TextLine& line, int64_t stopAt, size_t lengthLimit, Take take,
                   const char** stretch);

  // Offset in the input of the first byte not handed out yet; it stops before a Ctrl-Z.
  int64_t Position() const { return base_ + static_cast<int64_t>(pos_); }
  int Error() const { return error_; }  // the errno of the failed read

 private:
  // How much of the block one search for line ends covers.
  static constexpr size_t INDEX_SPAN = 4096;
  // The characters a line read stores at most: a longer line comes in pieces of this length.
  static constexpr size_t LIMIT = LINE_BUFFER_SIZE - 1;
  static constexpr size_t BYTES_MAX = LINE_BYTES_MAX;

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
    // A line of at most LIMIT bytes has at most LIMIT characters: it is whole. A longer one is
    // counted on the slower path.
    if (length > LIMIT) return false;
    if (!indexAscii_) {
      HandOutCounted(line, length, newline + 1);
    } else {
      HandOutInPlace(line, length, newline + 1, 0);
    }
    return true;
  }
  // HandOutInPlace with the line's characters counted: kept out of the pass, whose registers
  // the call of the count would otherwise cost for ASCII text too.
  [[gnu::noinline]] void HandOutCounted(TextLine& line, size_t length, size_t next);
  LineRead ReadLineOtherwise(TextLine& line);
  // Hands out block_[pos_, pos_ + length) as line, its last byte made the newline, and moves
  // on to next.
  void HandOutInPlace(TextLine& line, size_t length, size_t next, size_t surplus) {
    line.text = block_ + pos_;
    line.text[length - 1] = '\n';  // where a CR before the newline stood
    line.length = static_cast<int>(length);
    line.surplus = static_cast<int>(surplus);
    pos_ = next;
    held_ = &line;
  }
  LineRead ReadLineInPlace(TextLine& line);

  // The general read, a byte at a time, in steps of its own.
  struct PieceRead;
  LineRead ReadLineInPieces(TextLine& line);
  // The next byte of the input, from the carry first, refilling the block when it is used up:
  // -1 when the input is over. TakeByte moves past it.
  int PeekByte();
  void TakeByte() {
    if (carryAt_ < carried_) {
      ++carryAt_;
    } else {
      ++pos_;
    }
  }
  // Counts, without storing, the ASCII bytes other than a newline or CR that follow in the
  // block, up to the piece's end: the hidden rest of a line after its NUL. Returns how many.
  size_t SkipHiddenAscii(PieceRead& piece);
  // Stores and counts c, a byte of the line that is not a CR.
  void Store(PieceRead& piece, unsigned char c);
  // The open sequence's bytes, broken, each a character: those past the piece's last character
  // are carried over to begin the next read. Returns whether there were such.
  bool CloseBroken(PieceRead& piece);

  ByteSource* source_ = nullptr;
  char* const ownBlock_;
  // The block read last: ownBlock_, or one the source lent.
  char* block_;
  size_t capacity_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int64_t base_ = 0;
  bool ended_ = false;  // nothing more will come: end of file, a Ctrl-Z or a read error
  bool failed_ = false;
  int error_ = 0;
  TextLine* held_ = nullptr;  // the line handed out last, while it lies in the block
  // The bytes after a piece's last character that were read to tell where that character ends:
  // the rest of a sequence found broken, each byte a character of its own. They begin the next
  // line read: carry_[carryAt_, carried_) are still to come.
  unsigned char carry_[3];
  size_t carried_ = 0;
  size_t carryAt_ = 0;
  // The newlines of block_[indexFrom_, indexedTo_) as IndexLineEnds marks them, in indexWords_
  // words. The lines there need no care; the search stopped at indexedTo_, at the end of its
  // span or at a byte that needs care. indexAscii_: no byte there is 0x80 or above.
  uint64_t lineBits_[INDEX_SPAN / 64];
  bool indexAscii_ = true;
  size_t indexFrom_ = 0;
  size_t indexedTo_ = 0;
  size_t indexWords_ = 0;
};

template <class Take>
size_t LineReader::TakeLines(const TextLine& line, int64_t stopAt, size_t lengthLimit, Take take,
                             const char** stretch) {
  if (lengthLimit > LIMIT) lengthLimit = LIMIT;
  const size_t start = held_ == &line ? static_cast<size_t>(line.text - block_) : pos_;
  size_t at = pos_;
  if (at < indexedTo_) {
    const int64_t lastNewline = stopAt - base_ - 1;
    const size_t newlineLimit = lastNewline < static_cast<int64_t>(indexedTo_)
                                    ? static_cast<size_t>(lastNewline < 0 ? 0 : lastNewline)
                                    : indexedTo_;
    // The newlines from at on, one word of the index at a time: NextFoundEnd per line would
    // work the word out again for every line.
    size_t k = (at - indexFrom_) / 64;
    uint64_t bits = lineBits_[k] & (~uint64_t{0} << (at - indexFrom_) % 64);
    for (;;) {
      while (bits == 0 && ++k < indexWords_) bits = lineBits_[k];
      if (bits == 0) break;
      const size_t newline = indexFrom_ + 64 * k + static_cast<size_t>(__builtin_ctzll(bits));
      if (newline >= newlineLimit || newline - at >= lengthLimit ||
          !take(block_ + at, newline - at)) {
        break;
      }
      at = newline + 1;
      bits &= bits - 1;
    }
  }
  pos_ = at;
  *stretch = block_ + start;
  return at - start;
}
