// Draws the bar with carriage returns on one line. The line is kept narrower than the
// terminal, because a wrapped line could no longer be redrawn or erased in place.
#include "terminal_bar.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

constexpr int DEFAULT_COLUMNS = 80;  // when the terminal does not tell its width
constexpr char LABEL_PREFIX[] = "blokka: ";
constexpr char ELLIPSIS[] = "...";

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

// "blokka: LABEL " in at most room columns: the label cut at its front when it is too long,
// left out when not even a few of its characters would fit, and the prefix too if it does
// not fit.
std::string FitLabel(const std::string& label, size_t room) {
  const std::string prefix = LABEL_PREFIX;
  if (prefix.size() + label.size() + 1 <= room) return prefix + label + " ";
  constexpr size_t MIN_KEPT = 4;
  size_t fixed = prefix.size() + (sizeof ELLIPSIS - 1) + 1;
  if (room < fixed + MIN_KEPT) return room >= prefix.size() ? prefix : std::string();
  return prefix + ELLIPSIS + label.substr(label.size() - (room - fixed)) + " ";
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

  std::string line = FitLabel(label_, room - bar.size()) + bar;
  // Covers what a longer line left, but never past the terminal's edge after it has narrowed.
  size_t cover = std::min(drawnWidth_, room);
  if (line.size() < cover) line += std::string(cover - line.size(), ' ');
  drawnWidth_ = line.size();
  WriteText(fd_, "\r" + line);
}
