// The line reader's refills and its slower paths: lines that need care, lines in pieces.
// Keeps no state beyond the reader's own.
#include "line_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char CTRL_Z = 0x1A;

size_t CountUntilNewlineOrCr(const char* bytes, size_t n) {
  const void* nl = memchr(bytes, '\n', n);
  size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes) : n;
  const void* cr = memchr(bytes, '\r', end);
  return cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes) : end;
}

}  // namespace

void LineReader::Start(int fd, int64_t startOffset) {
  fd_ = fd;
  base_ = startOffset;
  pos_ = end_ = 0;
  ended_ = failed_ = false;
  error_ = 0;
  held_ = nullptr;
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
  ssize_t got;
  do {
    got = read(fd_, block_, capacity_);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    ended_ = true;
    failed_ = got < 0;
    if (failed_) error_ = errno;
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
  size_t clean = IndexLineEnds(block_ + pos_, span, lineBits_);
  indexFrom_ = pos_;
  indexedTo_ = pos_ + clean;
  indexWords_ = (clean + 63) / 64;
}

// No line end found ahead, or a line too long for one piece: search the block on, or read the
// line the general way.
bool LineReader::ReadLineOtherwise(TextLine& line) {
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
  const size_t k = FindLineByte(start, avail < LIMIT ? avail : LIMIT);
  // A newline within the first LIMIT characters: the line is whole, handed out in place.
  if (k < avail && k < LIMIT) {
    bool crlf = start[k] == '\r' && k + 1 < avail && start[k + 1] == '\n';
    if (start[k] == '\n' || crlf) {
      HandOutInPlace(line, k + 1, pos_ + k + 1 + (crlf ? 1 : 0));
      return true;
    }
  }
  return ReadLineInPieces(line);
}

// The general case, as a text-mode line read delivers it: copied into the line's storage
// across refills, CRs dropped, pieces of LIMIT characters.
bool LineReader::ReadLineInPieces(TextLine& line) {
  constexpr size_t NO_NUL = LINE_BUFFER_SIZE;
  size_t stored = 0;
  size_t firstNul = NO_NUL;
  while (stored < LIMIT) {
    if (pos_ == end_ && !Refill()) break;
    size_t avail = end_ - pos_;
    size_t n = avail < LIMIT - stored ? avail : LIMIT - stored;
    // Past a NUL the line's text is over: what follows up to the newline only counts toward
    // the piece, so binary input is skipped through rather than copied byte by byte.
    size_t plain = firstNul == NO_NUL
                       ? CopyUntilLineByte(line.storage + stored, block_ + pos_, n)
                       : CountUntilNewlineOrCr(block_ + pos_, n);
    stored += plain;
    pos_ += plain;
    if (plain == n) continue;
    char c = block_[pos_++];
    if (c == '\r') continue;
    if (c == '\0' && firstNul == NO_NUL) firstNul = stored;
    line.storage[stored++] = c;  // past the first NUL only a newline matters
    if (c == '\n') break;
  }
  if (failed_ || stored == 0) return false;
  line.text = line.storage;
  line.length = static_cast<int>(firstNul == NO_NUL ? stored : firstNul);
  return true;
}
