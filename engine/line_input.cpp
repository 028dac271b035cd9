// The line reader's refills and its slower paths: lines that need care, lines in pieces.
// Keeps no state beyond the reader's own.
#include "line_input.h"

#include <cassert>
#include <cstring>

namespace {

constexpr char CTRL_Z = 0x1A;

}  // namespace

void LineReader::Start(ByteSource& source, int64_t startOffset) {
  source_ = &source;
  base_ = startOffset;
  pos_ = end_ = 0;
  ended_ = failed_ = false;
  error_ = 0;
  held_ = nullptr;
  carried_ = 0;
  indexFrom_ = indexedTo_ = indexWords_ = 0;
}

bool LineReader::Refill() {
  if (held_) {
    memcpy(held_->storage, held_->text, static_cast<size_t>(held_->length));
    held_->text = held_->storage;
    held_ = nullptr;
  }
  base_ += static_cast<int64_t>(end_);
  pos_ = end_ = 0;
  indexFrom_ = indexedTo_ = indexWords_ = 0;
  if (ended_) return false;
  const ssize_t got = source_->Read(block_, capacity_, &error_);
  if (got <= 0) {
    ended_ = true;
    failed_ = got < 0;
    return false;
  }
  end_ = static_cast<size_t>(got);
  if (const void* z = memchr(block_, CTRL_Z, end_)) {
    end_ = static_cast<size_t>(static_cast<const char*>(z) - block_);
    ended_ = true;
  }
  return end_ > 0;
}

void LineReader::IndexLines() {
  size_t span = end_ - pos_ < INDEX_SPAN ? end_ - pos_ : INDEX_SPAN;
  size_t clean = IndexLineEnds(block_ + pos_, span, lineBits_, &indexAscii_);
  indexFrom_ = pos_;
  indexedTo_ = pos_ + clean;
  indexWords_ = (clean + 63) / 64;
}

void LineReader::HandOutCounted(TextLine& line, size_t length, size_t next) {
  HandOutInPlace(line, length, next, length - CountCharacters(block_ + pos_, length));
}

// No line end found ahead, or a line too long for one piece: search the block on, or read the
// line the general way.
bool LineReader::ReadLineOtherwise(TextLine& line) {
  if (carried_ > 0) return ReadLineInPieces(line);
  if (pos_ >= indexedTo_ && pos_ < end_) {
    IndexLines();
    if (pos_ < indexedTo_ && HandOutFound(line)) return true;
  }
  return ReadLineInPlace(line);
}

// A line outside the found ones: still handed out in place when it lies whole in the block.
bool LineReader::ReadLineInPlace(TextLine& line) {
  char* const start = block_ + pos_;
  const size_t avail = end_ - pos_;
  const size_t k = FindLineByte(start, avail < BYTES_MAX ? avail : BYTES_MAX);
  // A newline within the first LIMIT characters: the line is whole, handed out in place.
  if (k < avail && k < BYTES_MAX) {
    bool crlf = start[k] == '\r' && k + 1 < avail && start[k + 1] == '\n';
    if (start[k] == '\n' || crlf) {
      // A CR before the newline is a character as the newline is: the count is the same.
      const size_t characters = CountCharacters(start, k + 1);
      if (characters <= LIMIT) {
        HandOutInPlace(line, k + 1, pos_ + k + 1 + (crlf ? 1 : 0), k + 1 - characters);
        return true;
      }
    }
  }
  return ReadLineInPieces(line);
}

// The general case, as a text-mode line read delivers it: copied into the line's storage
// across refills, CRs dropped, pieces of LIMIT characters. A byte at a time: lines come here
// when they hold a lone CR or a NUL, cross a refill or are too long for one piece, all rare.
bool LineReader::ReadLineInPieces(TextLine& line) {
  constexpr size_t NO_NUL = SIZE_MAX;
  size_t stored = 0;          // the bytes in storage: the text before the first NUL
  size_t characters = 0;      // the piece's characters, a sequence still open not among them
  size_t textEnd = NO_NUL;    // where the first NUL lies in storage
  size_t textCharacters = 0;  // the characters before it
  // A sequence begun and not finished yet: its bytes so far, and the range of the next one.
  unsigned char open[4];
  size_t opened = 0, missing = 0;
  unsigned char low = 0, high = 0;
  const size_t carried = carried_;
  size_t fromCarry = 0;
  carried_ = 0;
  // A broken sequence's bytes are characters each. Those beyond the piece's last character
  // begin the next read; returns whether there were such.
  const auto closeBroken = [&]() {
    const size_t room = LIMIT - characters;
    const bool full = opened > room;
    if (full) {
      // A piece holds far more characters than a carry: the last one is read by now.
      assert(fromCarry == carried);
      carried_ = opened - room;
      memcpy(carry_, open + room, carried_);
      if (textEnd == NO_NUL) stored -= carried_;
      indexedTo_ = 0;
      characters = LIMIT;
    } else {
      characters += opened;
    }
    opened = 0;
    return full;
  };

  bool newline = false;
  while (!newline && characters < LIMIT) {
    const bool inCarry = fromCarry < carried;
    if (!inCarry && pos_ == end_ && !Refill()) break;
    if (textEnd != NO_NUL && opened == 0 && !inCarry) {
      // Past a NUL nothing is stored: a run of ASCII other than a newline or CR only counts,
      // so that binary input is skipped through with one test a byte.
      const size_t n = end_ - pos_ < LIMIT - characters ? end_ - pos_ : LIMIT - characters;
      size_t run = 0;
      while (run < n && static_cast<unsigned char>(block_[pos_ + run]) < 0x80 &&
             block_[pos_ + run] != '\n' && block_[pos_ + run] != '\r') {
        ++run;
      }
      pos_ += run;
      characters += run;
      if (run > 0) continue;
    }
    const auto c = static_cast<unsigned char>(inCarry ? carry_[fromCarry] : block_[pos_]);
    if (opened > 0 && (c < low || c > high) && c != '\r') {
      // c is looked at again, on its own.
      if (closeBroken()) break;
      continue;
    }
    if (inCarry) {
      ++fromCarry;
    } else {
      ++pos_;
    }
    if (c == '\r') continue;
    if (textEnd == NO_NUL) {
      if (c == '\0') {
        // Kept after the text, as a line read leaves it: the pass reads the first byte even of
        // a line of no text.
        line.storage[stored] = '\0';
        textEnd = stored;
        textCharacters = characters;
      } else {
        line.storage[stored++] = static_cast<char>(c);
      }
    }
    if (opened > 0) {
      open[opened++] = c;
      low = 0x80;
      high = 0xBF;
      if (--missing == 0) {
        ++characters;
        opened = 0;
      }
      continue;
    }
    const SequenceStart start = StartOf(c);
    if (start.length == 1) {
      ++characters;
      newline = c == '\n';
    } else {
      open[0] = c;
      opened = 1;
      missing = start.length - 1;
      low = start.low;
      high = start.high;
    }
  }
  if (opened > 0) closeBroken();
  if (failed_ || characters == 0) return false;
  line.text = line.storage;
  line.length = static_cast<int>(textEnd == NO_NUL ? stored : textEnd);
  line.surplus = line.length - static_cast<int>(textEnd == NO_NUL ? characters : textCharacters);
  return true;
}
