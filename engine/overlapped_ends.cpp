// The reading and writing threads and the ring between each and the run. The threads keep
// nothing but their ring and the end they read or write.
#include "overlapped_ends.h"

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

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

bool BlockRing::Allocate() {
  memory_.reset(new (std::nothrow) char[BLOCK_COUNT * BLOCK_SIZE]);
  if (!memory_) return false;
  for (size_t i = 0; i < BLOCK_COUNT; ++i) blocks_[i].bytes = memory_.get() + i * BLOCK_SIZE;
  return true;
}

BlockRing::Block* BlockRing::WaitFree() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return filled_ < BLOCK_COUNT || takingStopped_; });
  if (takingStopped_) return nullptr;
  return &blocks_[(first_ + filled_) % BLOCK_COUNT];
}

void BlockRing::Hand() {
  {
    std::lock_guard lock(mutex_);
    ++filled_;
  }
  changed_.notify_all();
}

void BlockRing::StopFilling() {
  {
    std::lock_guard lock(mutex_);
    fillingStopped_ = true;
  }
  changed_.notify_all();
}

BlockRing::Block* BlockRing::WaitFilled() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return filled_ > 0 || fillingStopped_; });
  if (filled_ == 0) return nullptr;
  return &blocks_[first_];
}

void BlockRing::Release() {
  {
    std::lock_guard lock(mutex_);
    first_ = (first_ + 1) % BLOCK_COUNT;
    --filled_;
  }
  changed_.notify_all();
}

void BlockRing::StopTaking() {
  {
    std::lock_guard lock(mutex_);
    takingStopped_ = true;
  }
  changed_.notify_all();
}

bool ReadAhead::Start() {
  struct stat st;
  const int fd = source_.Descriptor();
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !HasSecondProcessor()) {
    return false;
  }
  return ring_.Allocate() && StartQuietThread(thread_, [this] { Fill(); });
}

void ReadAhead::Stop() {
  if (!thread_.joinable()) return;
  ring_.StopTaking();
  thread_.join();
}

void ReadAhead::Fill() {
  for (;;) {
    BlockRing::Block* block = ring_.WaitFree();
    if (!block) return;
    block->error = 0;
    block->length = source_.Read(block->bytes, BlockRing::BLOCK_SIZE, &block->error);
    ring_.Hand();
    if (block->length <= 0) return;
  }
}

ssize_t ReadAhead::Read(char* block, size_t capacity, int* error) {
  if (!taking_) {
    taking_ = ring_.WaitFilled();
    taken_ = 0;
  }
  // The block that ended the input stays, to answer every later call the same way.
  if (taking_->length <= 0) {
    if (taking_->length < 0) *error = taking_->error;
    return taking_->length;
  }
  const size_t count = std::min(capacity, static_cast<size_t>(taking_->length) - taken_);
  memcpy(block, taking_->bytes + taken_, count);
  taken_ += count;
  if (taken_ == static_cast<size_t>(taking_->length)) {
    ring_.Release();
    taking_ = nullptr;
  }
  return static_cast<ssize_t>(count);
}

bool WriteBehind::Start() {
  if (sink_.Descriptor() < 0 || !HasSecondProcessor()) return false;
  return ring_.Allocate() && StartQuietThread(thread_, [this] { Empty(); });
}

void WriteBehind::Empty() {
  for (;;) {
    BlockRing::Block* block = ring_.WaitFilled();
    if (!block) return;
    int error = 0;
    if (!sink_.Write(block->bytes, static_cast<size_t>(block->length), &error)) {
      error_ = error;
      ring_.StopTaking();
      return;
    }
    ring_.Release();
  }
}

bool WriteBehind::Write(const char* bytes, size_t count, int* error) {
  while (count > 0) {
    BlockRing::Block* block = ring_.WaitFree();
    if (!block) {
      *error = error_;
      return false;
    }
    const size_t part = std::min(count, BlockRing::BLOCK_SIZE);
    memcpy(block->bytes, bytes, part);
    block->length = static_cast<ssize_t>(part);
    ring_.Hand();
    bytes += part;
    count -= part;
  }
  return true;
}

bool WriteBehind::Finish(int* error) {
  if (thread_.joinable()) {
    ring_.StopFilling();
    thread_.join();
  }
  if (error_ != 0 && error) *error = error_;
  return error_ == 0;
}
