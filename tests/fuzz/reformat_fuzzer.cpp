// Fuzzes the engine with arbitrary bytes and checks every run against the literal model:
// a crash, a sanitizer report or a single differing byte is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "literal_model.h"
#include "reformat.h"

namespace {

int MemoryFile() { return memfd_create("blokka-fuzz", MFD_CLOEXEC); }

void Fill(int fd, const uint8_t* data, size_t size) {
  ftruncate(fd, 0);
  lseek(fd, 0, SEEK_SET);
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) abort();
    done += static_cast<size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
}

std::string Contents(int fd) {
  std::string bytes;
  char block[65536];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<size_t>(n));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int in = MemoryFile();
  static const int out = MemoryFile();
  Fill(in, data, size);
  ftruncate(out, 0);
  lseek(out, 0, SEEK_SET);

  int code = ReformatFile(nullptr, FileEnd::Descriptor(in), FileEnd::Descriptor(out));
  LiteralResult expected = LiteralReformat(std::string(reinterpret_cast<const char*>(data), size));
  if (code != expected.code) {
    fprintf(stderr, "result %d, model %d\n", code, expected.code);
    abort();
  }
  if (code > 0 && Contents(out) != expected.output) {
    fprintf(stderr, "output differs from the model\n");
    abort();
  }
  return 0;
}
