// The line reader's refills and its slower paths: lines that need care, lines in pieces.
// Keeps no state beyond the reader's own.
#include "line_input.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "utf8.h"

void LineReader::Start(ByteSource& source, int64_t startOffset) {
  source_ = &source;
  block_ = ownBlock_;
  base_ = startOffset;
  pos_ = end_ = 0;
  ended_ = failed_ = false;
  error_ = 0;
  held_ = nullptr;
  carried_ = carryAt_ = 0;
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
  size_t stopAt;
  const ssize_t got =
      source_->ReadOrLendUpTo(END_BYTE, ownBlock_, capacity_, &block_, &stopAt, &error_);
  if (got <= 0) {
    ended_ = true;
    failed_ = got < 0;
    return false;
  }
  end_ = stopAt;
  ended_ = stopAt < static_cast<size_t>(got);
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
LineRead LineReader::ReadLineOtherwise(TextLine& line) {
  if (carryAt_ < carried_) return ReadLineInPieces(line);
  if (pos_ >= indexedTo_ && pos_ < end_) {
    IndexLines();
    if (pos_ < indexedTo_ && HandOutFound(line)) return LineRead::LINE;
  }
  return ReadLineInPlace(line);
}

// A line outside the found ones: still handed out in place when it lies whole in the block.
LineRead LineReader::ReadLineInPlace(TextLine& line) {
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
        return LineRead::LINE;
      }
    }
  }
  return ReadLineInPieces(line);
}

namespace {

constexpr size_t NO_NUL = SIZE_MAX;

}  // namespace

// A line read the general way, as far as it has come.
struct LineReader::PieceRead {
  explicit PieceRead(TextLine& into) : line(into) {}

  TextLine& line;
  size_t stored = 0;          // the bytes in storage: the text before the first NUL
  size_t characters = 0;      // the piece's characters, an open sequence not among them
  size_t textEnd = NO_NUL;    // where the first NUL lies in storage
  size_t textCharacters = 0;  // the characters before it
  bool newline = false;       // the line's newline is read: the piece is its last
  utf8::PartialSequence sequence;
};

int LineReader::PeekByte() {
  if (carryAt_ < carried_) return carry_[carryAt_];
  if (pos_ == end_ && !Refill()) return -1;
  return static_cast<unsigned char>(block_[pos_]);
}

size_t LineReader::SkipHiddenAscii(PieceRead& piece) {
  const size_t n = std::min(end_ - pos_, LIMIT - piece.characters);
  size_t run = 0;
  while (run < n && static_cast<unsigned char>(block_[pos_ + run]) < 0x80 &&
         block_[pos_ + run] != '\n' && block_[pos_ + run] != '\r') {
    ++run;
  }
  pos_ += run;
  piece.characters += run;
  return run;
}

void LineReader::Store(PieceRead& piece, unsigned char c) {
  if (piece.textEnd == NO_NUL) {
    if (c == '\0') {
      // Kept after the text, as a line read leaves it: the pass reads the first byte even of a
      // line of no text.
      piece.line.storage[piece.stored] = '\0';
      piece.textEnd = piece.stored;
      piece.textCharacters = piece.characters;
    } else {
      piece.line.storage[piece.stored++] = static_cast<char>(c);
    }
  }
  if (piece.sequence.Take(c)) {
    ++piece.characters;
    piece.newline = c == '\n';
  }
}

bool LineReader::CloseBroken(PieceRead& piece) {
  const size_t opened = piece.sequence.Size();
  const size_t room = LIMIT - piece.characters;
  if (opened <= room) {
    piece.characters += opened;
    piece.sequence.Drop();
    return false;
  }
  // A piece holds far more characters than a carry: the last one is read by now.
  assert(carryAt_ == carried_);
  carried_ = opened - room;
  carryAt_ = 0;
  memcpy(carry_, piece.sequence.Bytes() + room, carried_);
  if (piece.textEnd == NO_NUL) piece.stored -= carried_;
  indexedTo_ = 0;
  piece.characters = LIMIT;
  piece.sequence.Drop();
  return true;
}

// The general case, as a text-mode line read delivers it: copied into the line's storage
// across refills, CRs dropped, pieces of LIMIT characters. A byte at a time: lines come here
// when they hold a lone CR or a NUL, cross a refill or are too long for one piece, all rare.
LineRead LineReader::ReadLineInPieces(TextLine& line) {
  PieceRead piece(line);
  while (!piece.newline && piece.characters < LIMIT) {
    const int next = PeekByte();
    if (next < 0) break;
    const bool inCarry = carryAt_ < carried_;
    // Past a NUL nothing is stored: binary input is skipped through with one test a byte.
    if (piece.textEnd != NO_NUL && !piece.sequence.Open() && !inCarry &&
        SkipHiddenAscii(piece) > 0) {
      continue;
    }
    const auto c = static_cast<unsigned char>(next);
    // A CR is dropped before sequences are told apart, even inside one.
    if (piece.sequence.Open() && !piece.sequence.Continues(c) && c != '\r') {
      // c is looked at again, on its own.
      if (CloseBroken(piece)) break;
      continue;
    }
    TakeByte();
    if (c != '\r') Store(piece, c);
  }
  if (piece.sequence.Open()) CloseBroken(piece);
  if (failed_) return LineRead::FAILED;
  if (piece.characters == 0) return LineRead::END;
  line.text = line.storage;
  line.goesOn = !piece.newline && piece.characters == LIMIT;
  line.cutAtNul = piece.textEnd != NO_NUL;
  line.length = static_cast<int>(line.cutAtNul ? piece.textEnd : piece.stored);
  line.surplus =
      line.length - static_cast<int>(line.cutAtNul ? piece.textCharacters : piece.characters);
  return LineRead::LINE;
}
