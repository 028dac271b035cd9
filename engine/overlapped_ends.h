// Reading ahead of a run and writing behind it, each on a thread of its own, so that the
// kernel's copies of a descriptor's bytes go on while the pass works. Keeps a small fixed ring
// of blocks for each direction, allocated when the thread starts and freed when it ends.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "byte_ends.h"

// Blocks handed from the thread that fills them to the thread that takes them, in order. Either
// side may stop: the other then sees no more blocks (the taker, once it took those handed on)
// or no more free ones (the filler).
class BlockRing {
 public:
  static constexpr size_t BLOCK_COUNT = 4;
  static constexpr size_t BLOCK_SIZE = 256 * 1024;

  struct Block {
    char* bytes;
    // The bytes the filler put in, or what its read returned: 0 at the end, -1 on a failure.
    ssize_t length;
    int error;
  };

  // False without the memory for the blocks.
  bool Allocate();

  // The next block to fill, waiting for one while the taker holds them all; null once the
  // taker stopped.
  Block* WaitFree();
  // Hands the block from WaitFree on to the taker.
  void Hand();
  void StopFilling();

  // The oldest block handed on, waiting for one; null once the filler stopped and every block
  // it handed on was taken.
  Block* WaitFilled();
  // Gives the block from WaitFilled back to the filler.
  void Release();
  void StopTaking();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<char[]> memory_;
  Block blocks_[BLOCK_COUNT] = {};
  // The filled blocks are filled_ blocks from first_ on, round the ring.
  size_t first_ = 0;
  size_t filled_ = 0;
  bool fillingStopped_ = false;
  bool takingStopped_ = false;
};

// A regular file's bytes read ahead of the run. Anything else is read as it is needed: a pipe
// or a terminal might block a thread that nobody waits for, and memory has no copy to spare.
class ReadAhead final : public ByteSource {
 public:
  explicit ReadAhead(ByteSource& source) : source_(source) {}
  ~ReadAhead() { Stop(); }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Starts reading ahead when it pays: returns false, reading nothing, when the source is not
  // a regular file, the process has a single processor, or a thread or its memory is missing.
  bool Start();
  // Ends the reading thread; nothing more is read.
  void Stop();

  ssize_t Read(char* block, size_t capacity, int* error) override;
  void Measure(int64_t* size, int64_t* start) override { source_.Measure(size, start); }

 private:
  void Fill();

  ByteSource& source_;
  BlockRing ring_;
  std::thread thread_;
  // The block being copied out, and how much of it was.
  BlockRing::Block* taking_ = nullptr;
  size_t taken_ = 0;
};

// A descriptor's output written behind the run. Its failure shows at a later Write, or at
// Finish, with the failed write's errno.
class WriteBehind final : public ByteSink {
 public:
  explicit WriteBehind(ByteSink& sink) : sink_(sink) {}
  ~WriteBehind() { Finish(nullptr); }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts writing behind when it pays: returns false, writing nothing, when the sink is no
  // descriptor, the process has a single processor, or a thread or its memory is missing.
  bool Start();
  // Waits until everything handed over is written or a write failed, and ends the thread.
  // Returns false after a failure, with *error (if not null) its errno.
  bool Finish(int* error);

  bool Write(const char* bytes, size_t count, int* error) override;
  int Descriptor() const override { return sink_.Descriptor(); }

 private:
  void Empty();

  ByteSink& sink_;
  BlockRing ring_;
  std::thread thread_;
  // Set by the writing thread before it stops taking, read after WaitFree saw it stop.
  int error_ = 0;
};
