// The two seams of a run: where its bytes come from and where they go. Keeps, for each kind of
// end, only what reading or writing it needs; opening and naming files is the callers' work.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Where the first stop byte lies in bytes[0, count), or count when none does.
inline size_t FindStop(const char* bytes, size_t count, char stop) {
  const void* found = memchr(bytes, stop, count);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : count;
}

// Where a run's input comes from. Read is called once per block of the reader, so a virtual
// call costs nothing that shows.
class ByteSource {
 public:
  // Copies up to capacity bytes of the input into block and returns how many; 0 at the end of
  // the input, -1 after a failure, with *error its errno.
  virtual ssize_t Read(char* block, size_t capacity, int* error) = 0;

  // Read, for a reader that would rather not have the bytes copied and whose input ends at
  // the first stop byte. A source that holds the bytes in blocks of its own already may lend one
  // instead, pointing *at to it, where block is left alone. Either way *at holds what is
  // returned, SCAN_SLACK more bytes after it are readable, and all of it is the caller's to read
  // and change until its next call. *stopAt is where the first stop byte lies in the bytes
  // returned, or their count when none does: a source that reads ahead looks on its own thread,
  // while the bytes are fresh there.
  virtual ssize_t ReadOrLendUpTo(char stop, char* block, size_t capacity, char** at, size_t* stopAt,
                                 int* error) {
    *at = block;
    const ssize_t got = Read(block, capacity, error);
    *stopAt = FindStop(block, got > 0 ? static_cast<size_t>(got) : 0, stop);
    return got;
  }

  // The input's size and the offset reading starts from, for the progress bar: a size of 0
  // when there is none to tell (a pipe).
  virtual void Measure(int64_t* size, int64_t* start) = 0;

  // The descriptor read, or -1 for any other source: a run reads a regular file ahead.
  virtual int Descriptor() const { return -1; }

 protected:
  ~ByteSource() = default;
};

// Where a run's output goes, in large blocks.
class ByteSink {
 public:
  // Takes all count bytes. Returns false after a failure, with *error its errno (never 0); the
  // run then writes nothing more.
  virtual bool Write(const char* bytes, size_t count, int* error) = 0;

  // For a writer that gathers its output in one block: a sink that writes from blocks of its
  // own may lend one of at least size bytes, which a Write of its first bytes then takes over
  // without a copy; the writer must not change it after that Write. Null when the sink has
  // none to lend: it copies whatever it is given.
  virtual char* LendBlock([[maybe_unused]] size_t size) { return nullptr; }

  // The descriptor written, or -1 for any other sink: a run writes a descriptor behind it.
  virtual int Descriptor() const { return -1; }

 protected:
  ~ByteSink() = default;
};

// A descriptor the caller holds open, read from its read position on.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  ssize_t Read(char* block, size_t capacity, int* error) override;
  // Leaves the read position where it was.
  void Measure(int64_t* size, int64_t* start) override;
  int Descriptor() const override { return fd_; }

 private:
  int fd_;
};

// Bytes in memory, which stay the caller's and unchanged: the reader works on its own copy of
// each block, since it edits lines in place.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* bytes, size_t size)
      : bytes_(static_cast<const char*>(bytes)), size_(size) {}
  ssize_t Read(char* block, size_t capacity, int* error) override;
  void Measure(int64_t* size, int64_t* start) override;

 private:
  const char* bytes_;
  size_t size_;
  size_t taken_ = 0;
};

// A descriptor the caller holds open, written at its write position.
class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  bool Write(const char* bytes, size_t count, int* error) override;
  int Descriptor() const override { return fd_; }

 private:
  int fd_;
};
