// Reading ahead of a run and writing behind it on one thread beside the run, so that the
// kernel's copies of a descriptor's bytes go on while the pass works. Keeps a small fixed ring
// of blocks for each direction, allocated when the thread starts and freed with the ends.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "byte_ends.h"

// Blocks handed from the side that fills them to the side that takes them, in order. Either
// side may stop: the other then sees no more blocks (the taker, once it took those handed on)
// or no more free ones (the filler). The run fills or takes its blocks where they lie, so that
// no byte is copied between a ring and the run. The ring keeps no lock: its owner's guards it.
class BlockRing {
 public:
  static constexpr size_t BLOCK_COUNT = 4;

  struct Block {
    char* bytes;
    // The bytes the filler put in, or what its read returned: 0 at the end, -1 on a failure.
    ssize_t length;
    int error;
    // Where the first stop byte lies among them, or length when none does.
    size_t stopAt;
  };

  // Gives each block size bytes and SCAN_SLACK more. False without the memory for them.
  bool Allocate(size_t size);
  bool Allocated() const { return size_ > 0; }
  size_t BlockSize() const { return size_; }

  // The next block to fill, or null while the taker holds them all or once it stopped.
  Block* Free() { return filled_ < BLOCK_COUNT && !takingStopped ? &At(filled_) : nullptr; }
  size_t FreeCount() const { return BLOCK_COUNT - filled_; }
  // Hands the block from Free on to the taker.
  void Hand() { ++filled_; }

  // The oldest block handed on, or null while there is none.
  Block* Filled() { return filled_ > 0 ? &At(0) : nullptr; }
  size_t FilledCount() const { return filled_; }
  // Gives the block from Filled back to the filler.
  void Release() {
    first_ = (first_ + 1) % BLOCK_COUNT;
    --filled_;
  }

  bool fillingStopped = false;
  bool takingStopped = false;

 private:
  Block& At(size_t i) { return blocks_[(first_ + i) % BLOCK_COUNT]; }

  std::unique_ptr<char[]> memory_;
  size_t size_ = 0;
  Block blocks_[BLOCK_COUNT] = {};
  // The filled blocks are filled_ blocks from first_ on, round the ring.
  size_t first_ = 0;
  size_t filled_ = 0;
};

// A run's source and sink with the reading and writing done ahead and behind it, on one thread:
// a regular file is read ahead, a descriptor written behind. Anything else is read or written
// as the run asks: a pipe or a terminal might block a thread that nobody waits for, and memory
// has no copy to spare. A write's failure shows at a later Write, or at FinishWriting, with the
// failed write's errno.
class OverlappedEnds {
 public:
  // Lends blocks of lendSize bytes for the output, the most the run gathers before it writes,
  // and looks for stop in the input's blocks as it reads them.
  OverlappedEnds(ByteSource& source, ByteSink& sink, size_t lendSize, char stop)
      : ahead_(*this, source), behind_(*this, sink), lendSize_(lendSize), stop_(stop) {}
  ~OverlappedEnds();
  OverlappedEnds(const OverlappedEnds&) = delete;
  OverlappedEnds& operator=(const OverlappedEnds&) = delete;

  // Starts the thread for the ends where it pays. Nothing starts when the process has a single
  // processor, or a thread or its memory is missing: the run then reads and writes itself.
  void Start();
  // What the run reads and writes: the ends themselves where the thread does not take them.
  ByteSource& Source() { return reading_.Allocated() ? ahead_ : ahead_.source; }
  ByteSink& Sink() { return writing_.Allocated() ? behind_ : behind_.sink; }

  // Reads nothing more.
  void StopReading();
  // Waits until everything handed over is written or a write failed, and ends the thread.
  // Returns false after a failure, with *error (if not null) its errno.
  bool FinishWriting(int* error);

 private:
  // What one read of the thread fills.
  static constexpr size_t READ_SIZE = 256 * 1024;
  // A side that waits is woken once this many blocks are there for it, not at the first: each
  // wake costs the waker a system call, and a sleeping processor the time to wake up, which
  // the run would pay for every block.
  static constexpr size_t WAKE_AFTER = BlockRing::BLOCK_COUNT / 2;

  class Ahead final : public ByteSource {
   public:
    Ahead(OverlappedEnds& ends, ByteSource& from) : source(from), ends_(ends) {}
    ssize_t Read(char* block, size_t capacity, int* error) override;
    // Lends the ring's blocks: the block lent last goes back to the thread at the next call.
    ssize_t ReadOrLendUpTo(char stop, char* block, size_t capacity, char** at, size_t* stopAt,
                           int* error) override;
    void Measure(int64_t* size, int64_t* start) override { source.Measure(size, start); }

    ByteSource& source;

   private:
    OverlappedEnds& ends_;
  };

  class Behind final : public ByteSink {
   public:
    Behind(OverlappedEnds& ends, ByteSink& to) : sink(to), ends_(ends) {}
    // Hands a lent block over as it is; copies anything else into the ring's blocks.
    bool Write(const char* bytes, size_t count, int* error) override;
    // The next free block of the ring, waiting for one; null once a write failed.
    char* LendBlock(size_t size) override;
    int Descriptor() const override { return sink.Descriptor(); }

    ByteSink& sink;

   private:
    OverlappedEnds& ends_;
  };

  void Work();
  // The block the run takes from, waiting for it: the one taken from, or the next one read
  // once that is used up.
  BlockRing::Block* Taking();
  // The next free block for the run's output, waiting for one; null once a write failed.
  BlockRing::Block* WaitFree();
  // Wakes the thread when it waits and has work enough now.
  void WakeWorker(std::unique_lock<std::mutex>& lock);

  Ahead ahead_;
  Behind behind_;
  const size_t lendSize_;
  const char stop_;
  std::thread thread_;
  std::mutex mutex_;
  // The thread waits on worker_ for a block to read into or one to write, the run on run_.
  std::condition_variable worker_;
  std::condition_variable run_;
  bool workerWaits_ = false;
  bool runWaits_ = false;
  BlockRing reading_;
  BlockRing writing_;
  // Set by the thread before it stops taking the output, read after the run saw it stop.
  int writeError_ = 0;
  // The block the run takes from, and how much of it was.
  BlockRing::Block* taking_ = nullptr;
  size_t taken_ = 0;
  // The free block lent last, until a Write hands it over.
  char* lent_ = nullptr;
};
