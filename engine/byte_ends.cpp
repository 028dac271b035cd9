// Reading and writing the ends a caller holds: descriptors and memory. Keeps nothing beyond
// each end's own position.
#include "byte_ends.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// Retries only when a signal interrupts the read; any other failure returns -1 with errno saved in
// *error.
ssize_t DescriptorSource::Read(char* block, size_t capacity, int* error) {
  ssize_t got;
  do {
    got = read(fd_, block, capacity);
  } while (got < 0 && errno == EINTR);
  if (got < 0) *error = errno;
  return got;
}

void DescriptorSource::Measure(int64_t* size, int64_t* start) {
  const off_t here = lseek(fd_, 0, SEEK_CUR);
  // A descriptor that cannot seek, such as a pipe, gives here -1, so the end is never sought and
  // the size reported is 0.
  const off_t end = here < 0 ? -1 : lseek(fd_, 0, SEEK_END);
  // Seeking back to here keeps the next Read at the same position.
  if (here >= 0) lseek(fd_, here, SEEK_SET);
  *size = end > 0 ? end : 0;
  *start = here > 0 ? here : 0;
}

ssize_t MemorySource::Read(char* block, size_t capacity, int*) {
  // Takes the smaller of what remains and capacity: with size 10, taken 8 and capacity 4, count is
  // 2, and at the end it is 0.
  const size_t count = size_ - taken_ < capacity ? size_ - taken_ : capacity;
  if (count > 0) memcpy(block, bytes_ + taken_, count);
  taken_ += count;
  return static_cast<ssize_t>(count);
}

void MemorySource::Measure(int64_t* size, int64_t* start) {
  *size = static_cast<int64_t>(size_);
  *start = static_cast<int64_t>(taken_);
}

bool DescriptorSink::Write(const char* bytes, size_t count, int* error) {
  // A write may take fewer bytes than asked, so the loop advances past what was taken until none
  // remain.
  while (count > 0) {
    const ssize_t done = write(fd_, bytes, count);
    if (done < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    bytes += done;
    count -= static_cast<size_t>(done);
  }
  return true;
}
