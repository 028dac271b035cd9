// The temporary output and its clean-up, also from a signal handler, which may only use what
// is async-signal-safe: the temporary's name lives in a static buffer, never in a string.
#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr int CLEANED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The temporaries being written, one for each job running at once. The handler runs on a
// thread that opens no output while other jobs' threads go on, so each slot has a state that
// both sides change only by compare-and-swap (lock-free, which a handler may use):
// - FREE to OPENING, a job's thread before it writes the name and makes the file, then ACTIVE,
//   or FREE when no file was made; the handler waits while a slot is OPENING;
// - ACTIVE to FREE, the job's thread once the temporary is gone or in place;
// - FREE or ACTIVE to CLOSED, the handler, which then removes an ACTIVE slot's temporary. A job
//   that finds its slot CLOSED opens nothing more: the command is ending by the signal.
enum SlotState : int { FREE, OPENING, ACTIVE, CLOSED };
char TemporaryPaths[MAX_JOBS][PATH_MAX];
std::atomic<int> TemporaryState[MAX_JOBS];
static_assert(std::atomic<int>::is_always_lock_free);

// The slot of the thread that opens outputs.
thread_local int OwnSlot = 0;

void RemoveTemporaryAndDie(int number) {
  for (int slot = 0; slot < MAX_JOBS; ++slot) {
    int state = TemporaryState[slot].load();
    while (state == OPENING || !TemporaryState[slot].compare_exchange_weak(state, CLOSED)) {
      state = TemporaryState[slot].load();
    }
    if (state == ACTIVE) unlink(TemporaryPaths[slot]);
  }
  signal(number, SIG_DFL);
  raise(number);  // delivered with its default action once this handler returns
}

// Moves a job's slot from one state to another; a slot the handler closed keeps the job's
// thread here until the signal ends the command.
void MoveSlot(int slot, int from, int to) {
  int expected = from;
  if (!TemporaryState[slot].compare_exchange_strong(expected, to)) {
    for (;;) pause();
  }
}

// Blocks the cleaned signals for its lifetime.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : CLEANED_SIGNALS) sigaddset(&set, number);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The name an output is written under: a symbolic link's target, so that the link survives.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;  // a dangling link is replaced like any other name
  std::string target = real;
  free(real);
  return target;
}

}  // namespace

OutputFile::~OutputFile() {
  if (temporary_ || ownsFd_) Abandon();
}

bool OutputFile::Open(const RunEnd& end) {
  if (end.IsStandard()) {
    fd_ = end.standardFd;
    return true;
  }
  target_ = ResolveTarget(end.path);
  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a FIFO is written as it is; a directory fails here with its reason.
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    ownsFd_ = fd_ >= 0;
    return ownsFd_;
  }
  mode_ = exists ? (st.st_mode & 07777) : NewFileMode();
  size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string name = target_.substr(folder.size());
  std::string pattern = folder + "." + name + ".XXXXXX";
  if (pattern.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  SignalsHeld held;
  slot_ = OwnSlot;
  MoveSlot(slot_, FREE, OPENING);
  char* path = TemporaryPaths[slot_];
  std::memcpy(path, pattern.c_str(), pattern.size() + 1);
  fd_ = mkostemp(path, O_CLOEXEC);
  const int error = errno;
  MoveSlot(slot_, OPENING, fd_ < 0 ? FREE : ACTIVE);
  errno = error;
  if (fd_ < 0) return false;
  ownsFd_ = true;
  temporary_ = true;
  return true;
}

bool OutputFile::Commit() {
  if (!ownsFd_) return true;
  bool done = !temporary_ || fchmod(fd_, mode_) == 0;
  int error = errno;
  if (close(fd_) != 0 && done) {
    done = false;
    error = errno;
  }
  ownsFd_ = false;
  if (!temporary_) {
    errno = error;
    return done;
  }
  SignalsHeld held;
  if (done && rename(TemporaryPaths[slot_], target_.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) unlink(TemporaryPaths[slot_]);
  temporary_ = false;
  MoveSlot(slot_, ACTIVE, FREE);
  errno = error;
  return done;
}

bool OutputFile::Abandon() {
  if (ownsFd_) close(fd_);
  ownsFd_ = false;
  if (!temporary_) return true;
  SignalsHeld held;
  bool removed = unlink(TemporaryPaths[slot_]) == 0;
  temporary_ = false;
  MoveSlot(slot_, ACTIVE, FREE);
  return removed;
}

void RemoveTemporaryOnSignals() {
  for (int number : CLEANED_SIGNALS) {
    struct sigaction old;
    sigaction(number, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    for (int other : CLEANED_SIGNALS) sigaddset(&action.sa_mask, other);
    sigaction(number, &action, nullptr);
  }
}

void UseTemporarySlot(int slot) {
  OwnSlot = slot;
}
