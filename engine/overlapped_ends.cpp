// The thread beside a run, and the two rings between it and the run. The thread keeps nothing
// but the rings and the ends it reads and writes.
#include "overlapped_ends.h"

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "byte_scan.h"

namespace {

// A second thread only helps where a second processor runs it; on one it costs switches.
bool HasSecondProcessor() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= 2;
}

// Starts a thread that takes none of the signals meant for the process, so that they reach the
// thread that set up their handling, as before there were threads. The faults a thread causes
// itself, and SIGPIPE from its own write, stay its own.
template <typename Body>
bool StartQuietThread(std::thread& thread, Body body) {
  sigset_t all, saved;
  sigfillset(&all);
  for (int own : {SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&all, own);
  pthread_sigmask(SIG_BLOCK, &all, &saved);
  bool started = true;
  try {
    thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  return started;
}

}  // namespace

bool BlockRing::Allocate(size_t size) {
  const size_t stride = size + SCAN_SLACK;
  memory_.reset(new (std::nothrow) char[BLOCK_COUNT * stride]);
  if (!memory_) return false;
  size_ = size;
  for (size_t i = 0; i < BLOCK_COUNT; ++i) blocks_[i].bytes = memory_.get() + i * stride;
  return true;
}

OverlappedEnds::~OverlappedEnds() {
  FinishWriting(nullptr);
}

void OverlappedEnds::Start() {
  if (!HasSecondProcessor()) return;
  struct stat st;
  const int fd = ahead_.source.Descriptor();
  const bool read = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const bool write = behind_.sink.Descriptor() >= 0;
  const bool ready = (read || write) && (!read || reading_.Allocate(READ_SIZE)) &&
                     (!write || writing_.Allocate(lendSize_)) &&
                     StartQuietThread(thread_, [this] { Work(); });
  if (!ready) {
    reading_ = BlockRing();
    writing_ = BlockRing();
  }
}

void OverlappedEnds::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    BlockRing::Block* const out =
        writing_.Allocated() && !writing_.takingStopped ? writing_.Filled() : nullptr;
    BlockRing::Block* const in =
        reading_.Allocated() && !reading_.fillingStopped ? reading_.Free() : nullptr;
    if (!out && !in) {
      const bool readDone =
          !reading_.Allocated() || reading_.fillingStopped || reading_.takingStopped;
      const bool writeDone =
          !writing_.Allocated() || writing_.fillingStopped || writing_.takingStopped;
      if (readDone && writeDone) return;
      workerWaits_ = true;
      worker_.wait(lock);
      workerWaits_ = false;
      continue;
    }
    // A run short of input writes nothing either: while little is read ahead, reading comes
    // first.
    const bool read = in && (!out || reading_.FilledCount() < WAKE_AFTER);
    lock.unlock();
    int error = 0;
    bool written = true;
    if (read) {
      in->error = 0;
      in->length = ahead_.source.Read(in->bytes, reading_.BlockSize(), &in->error);
      in->stopAt = FindStop(in->bytes, in->length > 0 ? static_cast<size_t>(in->length) : 0, stop_);
    } else {
      written = behind_.sink.Write(out->bytes, static_cast<size_t>(out->length), &error);
    }
    lock.lock();
    bool wake;
    if (read) {
      reading_.Hand();
      if (in->length <= 0) reading_.fillingStopped = true;
      wake = reading_.FilledCount() >= WAKE_AFTER || reading_.fillingStopped;
    } else if (written) {
      writing_.Release();
      wake = writing_.FreeCount() >= WAKE_AFTER;
    } else {
      writeError_ = error;
      writing_.takingStopped = true;
      wake = true;
    }
    if (wake && runWaits_) run_.notify_one();
  }
}

void OverlappedEnds::WakeWorker(std::unique_lock<std::mutex>& lock) {
  const bool wake =
      workerWaits_ &&
      (writing_.FilledCount() >= WAKE_AFTER || writing_.fillingStopped ||
       (reading_.Allocated() && reading_.FreeCount() >= WAKE_AFTER) || reading_.takingStopped);
  lock.unlock();
  if (wake) worker_.notify_one();
}

BlockRing::Block* OverlappedEnds::Taking() {
  std::unique_lock lock(mutex_);
  // The block that ended the input stays, to answer every later call the same way.
  if (taking_ && taking_->length > 0 && taken_ == static_cast<size_t>(taking_->length)) {
    reading_.Release();
    taking_ = nullptr;
  }
  if (!taking_) {
    // The thread sets fillingStopped only once it handed on the block that ended the input.
    runWaits_ = true;
    run_.wait(lock, [this] { return reading_.Filled() || reading_.fillingStopped; });
    runWaits_ = false;
    taking_ = reading_.Filled();
    taken_ = 0;
  }
  BlockRing::Block* const taking = taking_;
  WakeWorker(lock);
  return taking;
}

ssize_t OverlappedEnds::Ahead::Read(char* block, size_t capacity, int* error) {
  char* at;
  size_t stopAt;
  const ssize_t got = ReadOrLendUpTo(ends_.stop_, block, capacity, &at, &stopAt, error);
  if (got > 0) memcpy(block, at, static_cast<size_t>(got));
  return got;
}

ssize_t OverlappedEnds::Ahead::ReadOrLendUpTo(char stop, char* block, size_t capacity, char** at,
                                              size_t* stopAt, int* error) {
  if (stop != ends_.stop_)
    return ByteSource::ReadOrLendUpTo(stop, block, capacity, at, stopAt, error);
  BlockRing::Block* const taking = ends_.Taking();
  *stopAt = 0;
  *at = block;
  if (taking->length <= 0) {
    if (taking->length < 0) *error = taking->error;
    return taking->length;
  }
  const size_t count = std::min(capacity, static_cast<size_t>(taking->length) - ends_.taken_);
  *at = taking->bytes + ends_.taken_;
  // The block's first stop byte, as an offset in the bytes lent now. Only a reader that took
  // less than a block and went on past a stop byte needs a search of its own.
  *stopAt = taking->stopAt >= ends_.taken_ ? std::min(count, taking->stopAt - ends_.taken_)
                                           : FindStop(*at, count, stop);
  ends_.taken_ += count;
  return static_cast<ssize_t>(count);
}

void OverlappedEnds::StopReading() {
  std::unique_lock lock(mutex_);
  reading_.takingStopped = true;
  WakeWorker(lock);
}

BlockRing::Block* OverlappedEnds::WaitFree() {
  std::unique_lock lock(mutex_);
  runWaits_ = true;
  run_.wait(lock, [this] { return writing_.Free() || writing_.takingStopped; });
  runWaits_ = false;
  return writing_.Free();
}

char* OverlappedEnds::Behind::LendBlock(size_t size) {
  BlockRing::Block* block = size <= ends_.writing_.BlockSize() ? ends_.WaitFree() : nullptr;
  ends_.lent_ = block ? block->bytes : nullptr;
  return ends_.lent_;
}

bool OverlappedEnds::Behind::Write(const char* bytes, size_t count, int* error) {
  // The block lent last is still the next free one: nothing was handed on since.
  const bool lent = bytes == ends_.lent_ && count > 0;
  ends_.lent_ = nullptr;
  while (count > 0) {
    BlockRing::Block* block = ends_.WaitFree();
    if (!block) {
      *error = ends_.writeError_;
      return false;
    }
    const size_t chunk = lent ? count : std::min(count, ends_.writing_.BlockSize());
    if (!lent) memcpy(block->bytes, bytes, chunk);
    block->length = static_cast<ssize_t>(chunk);
    std::unique_lock lock(ends_.mutex_);
    ends_.writing_.Hand();
    ends_.WakeWorker(lock);
    bytes += chunk;
    count -= chunk;
  }
  return true;
}

bool OverlappedEnds::FinishWriting(int* error) {
  if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    reading_.takingStopped = true;
    writing_.fillingStopped = true;
    WakeWorker(lock);
    thread_.join();
  }
  if (writeError_ != 0 && error) *error = writeError_;
  return writeError_ == 0;
}
