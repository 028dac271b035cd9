// Draws the bar with carriage returns on one line. The line is kept narrower than the
// terminal, because a wrapped line could no longer be redrawn or erased in place.
#include "terminal_bar.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "code_ranges.h"
#include "letters.h"
#include "utf8.h"

namespace {

constexpr int DEFAULT_COLUMNS = 80;  // when the terminal does not tell its width
constexpr char LABEL_PREFIX[] = "blokka: ";
constexpr char ELLIPSIS[] = "\u2026";  // "…"
constexpr size_t ELLIPSIS_COLUMNS = 1;

int MeasureColumns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_COLUMNS;
}

// A failed write to the terminal is ignored: the bar is a courtesy and must not change how
// the run ends.
void WriteText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

using utf8::CodeRange;
using utf8::InRanges;

#include "column_table.inc"

// One character of the label as the terminal will draw it.
struct LabelCell {
  std::string text;
  size_t columns;
};

// The label's characters with their widths. The command reads names as UTF-8 whatever the
// locale, as it does text, so the widths come from its own table rather than from wcwidth,
// which knows UTF-8 only once a UTF-8 locale is set. A byte that is not part of a well-formed
// sequence, and a control character, is drawn as "?", as ls draws them: a lone byte would
// reach the terminal as part of no character, and a control would move the cursor.
std::vector<LabelCell> SplitLabel(const std::string& label) {
  std::vector<LabelCell> cells;
  const auto* bytes = reinterpret_cast<const unsigned char*>(label.data());
  for (size_t at = 0; at < label.size();) {
    const size_t size = utf8::CharacterLength(bytes + at, label.size() - at);
    const char32_t c = FirstCharacter(label.data() + at, size);
    if (c == NOT_A_CHARACTER || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      cells.push_back({"?", 1});
    } else {
      const size_t columns = InRanges(NO_COLUMN, c) ? 0 : InRanges(TWO_COLUMNS, c) ? 2 : 1;
      cells.push_back({label.substr(at, size), columns});
    }
    at += size;
  }
  return cells;
}

// "blokka: LABEL " in at most room columns, and the columns it takes: the label cut at its
// front when it is too long, at a character's edge and never before a mark that would join the
// ellipsis; left out when not even a few of its columns would fit, and the prefix too if it
// does not fit.
LabelCell FitLabel(const std::string& label, size_t room) {
  const std::string prefix = LABEL_PREFIX;
  const std::vector<LabelCell> cells = SplitLabel(label);
  size_t width = 0;
  for (const LabelCell& cell : cells) width += cell.columns;
  if (prefix.size() + width + 1 <= room) {
    std::string text = prefix;
    for (const LabelCell& cell : cells) text += cell.text;
    return {text + " ", prefix.size() + width + 1};
  }
  constexpr size_t MIN_KEPT = 4;
  const size_t fixed = prefix.size() + ELLIPSIS_COLUMNS + 1;
  if (room < fixed + MIN_KEPT) {
    return room >= prefix.size() ? LabelCell{prefix, prefix.size()} : LabelCell{"", 0};
  }
  size_t first = cells.size();
  size_t kept = 0;
  while (first > 0 && kept + cells[first - 1].columns <= room - fixed) {
    --first;
    kept += cells[first].columns;
  }
  while (first < cells.size() && cells[first].columns == 0) ++first;
  std::string text = prefix + ELLIPSIS;
  for (size_t i = first; i < cells.size(); ++i) text += cells[i].text;
  return {text + " ", fixed + kept};
}

}  // namespace

int64_t ReadMonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TerminalBar::TerminalBar(int fd, std::string label, MonotonicClock clock)
    : fd_(fd), label_(std::move(label)), clock_(clock), start_(clock()) {}

TerminalBar::~TerminalBar() {
  if (drawnWidth_ > 0) WriteText(fd_, "\r" + std::string(drawnWidth_, ' ') + "\r");
}

void TerminalBar::SetPos(int percent) {
  if (drawnWidth_ == 0 && clock_() - start_ < QUIET_MS) return;
  Draw(percent);
}

void TerminalBar::Draw(int percent) {
  int filled = percent * CELLS / 100;
  char tail[16];
  std::snprintf(tail, sizeof tail, "] %3d%%", percent);
  std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                    std::string(static_cast<size_t>(CELLS - filled), '.') + tail;
  size_t room = static_cast<size_t>(MeasureColumns(fd_) - 1);
  if (bar.size() > room) return;

  LabelCell label = FitLabel(label_, room - bar.size());
  std::string line = label.text + bar;
  size_t width = label.columns + bar.size();
  // Covers what a longer line left, but never past the terminal's edge after it has narrowed.
  size_t cover = std::min(drawnWidth_, room);
  if (width < cover) {
    line += std::string(cover - width, ' ');
    width = cover;
  }
  drawnWidth_ = width;
  WriteText(fd_, "\r" + line);
}
