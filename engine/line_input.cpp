#include "line_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "byte_scan.h"

int64_t InputSize = 0;
int64_t InputPos = 0;
int64_t NextPercentPos = INT64_MAX;

namespace {

constexpr char CTRL_Z = 0x1A;

size_t CountUntilNewlineOrCr(const char* bytes, size_t n) {
  const void* nl = memchr(bytes, '\n', n);
  size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes) : n;
  const void* cr = memchr(bytes, '\r', end);
  return cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes) : end;
}

}  // namespace

LineReader::LineReader(int fd, char* block, size_t capacity, int64_t startOffset)
    : fd_(fd), block_(block), capacity_(capacity), base_(startOffset) {}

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

size_t LineReader::TakeJoinableLines(const TextLine& line, const char** stretch) {
  const size_t start = held_ == &line ? static_cast<size_t>(line.text - block_) : pos_;
  size_t at = pos_;
  if (at < indexedTo_) {
    // The bar moves once the read position reaches NextPercentPos: the line that gets there is
    // left to ReadLineWithProgress.
    const int64_t stepAt = NextPercentPos - base_ - 1;
    const size_t newlineLimit = stepAt < static_cast<int64_t>(indexedTo_)
                                    ? static_cast<size_t>(stepAt < 0 ? 0 : stepAt)
                                    : indexedTo_;
    // The newlines from at on, one word of the index at a time (NextFoundEnd per line would
    // work the word out again for every line: 2 % more instructions in the whole run).
    size_t k = (at - indexFrom_) / 64;
    uint64_t bits = lineBits_[k] & (~uint64_t{0} << (at - indexFrom_) % 64);
    for (;;) {
      while (bits == 0 && ++k < indexWords_) bits = lineBits_[k];
      if (bits == 0) break;
      const size_t newline = indexFrom_ + 64 * k + static_cast<size_t>(__builtin_ctzll(bits));
      const char first = block_[at];
      // The line must hold a character before its newline and fit in one piece. A CR at the
      // start of a found line is that of an empty line: a lone CR is never in the index.
      if (newline - at - 1 >= LIMIT - 1 || first == ' ' || first == '\r' ||
          newline >= newlineLimit) {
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

void MeasureInputSize(int fd) {
  off_t here = lseek(fd, 0, SEEK_CUR);
  off_t end = here < 0 ? -1 : lseek(fd, 0, SEEK_END);
  if (here >= 0) lseek(fd, here, SEEK_SET);
  InputSize = end > 0 ? end : 0;
  InputPos = here > 0 ? here : 0;
  NextPercentPos = InputSize > 0 ? 0 : INT64_MAX;
}

void MoveProgress(ProgressBar* bar) {
  int64_t percent = InputPos * 100 / InputSize;
  if (percent > 100) percent = 100;
  if (percent > 1 && bar) bar->SetPos(static_cast<int>(percent));
  // The bar starts at 1, so the next report is due when the percent passes max(percent, 1).
  int64_t shown = percent > 1 ? percent : 1;
  NextPercentPos = shown >= 100 ? INT64_MAX : ((shown + 1) * InputSize + 99) / 100;
}

int TrimSpacesBeforeNewline(TextLine& line) {
  char* text = line.text;
  int length = line.length;
  if (length == 0 || text[0] == '\n' || text[length - 1] != '\n') return 0;
  int end = length - 1;
  while (end > 0 && text[end - 1] == ' ') --end;
  text[end] = '\n';
  line.length = end + 1;
  // A line of spaces only is now a lone newline: it counts as empty, so that inside a joined
  // run it ends the paragraph like the empty line it looks like.
  return end > 0;
}
