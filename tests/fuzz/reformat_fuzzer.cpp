// Fuzzes the engine with arbitrary bytes and checks every run against the literal model:
// a crash, a sanitizer report or a single differing byte is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "blokka.h"
#include "literal_model.h"
#include "reformat.h"

namespace {

int MemoryFile() {
  return memfd_create("blokka-fuzz", MFD_CLOEXEC);
}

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
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
    bytes.append(block, static_cast<size_t>(n));
  return bytes;
}

// Options that follow from the input's bytes, so that every input also runs with other limits
// and rules than the window's while the inputs themselves keep their meaning.
ReformatOptions OptionsOf(const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  static const int LIMITS[] = {1, 2, 49, 50, 60, 899, 900};
  ReformatOptions options;
  options.shortLineLimit =
      hash & 1 ? LIMITS[(hash >> 1) % 7] : 1 + static_cast<int>((hash >> 1) % 900);
  options.keepLongLines = (hash >> 12) & 1;
  options.joinHyphens = (hash >> 13) & 1;
  return options;
}

// The run through the public C interface, on the input's bytes in memory.
int ReformatThroughInterface(const std::string& input, const ReformatOptions& options,
                             std::string* output) {
  blokka_options taken = {};
  taken.short_line_limit = options.shortLineLimit;
  taken.keep_long_lines = options.keepLongLines;
  taken.join_hyphens = options.joinHyphens;
  return blokka_reformat_memory(
      input.data(), input.size(),
      [](void* context, const void* bytes, size_t size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), size);
        return 0;
      },
      output, &taken, nullptr);
}

void ExpectModel(const char* how, int code, const std::string& output,
                 const LiteralResult& expected, const ReformatOptions& options) {
  if (code != expected.code) {
    fprintf(stderr, "%s: result %d, model %d\n", how, code, expected.code);
    abort();
  }
  if (code > 0 && output != expected.output) {
    fprintf(stderr, "%s: output differs from the model (short %d, keep long %d, join hyphens %d)\n",
            how, options.shortLineLimit, options.keepLongLines, options.joinHyphens);
    abort();
  }
}

void Check(int in, int out, const std::string& input, const ReformatOptions& options) {
  lseek(in, 0, SEEK_SET);
  ftruncate(out, 0);
  lseek(out, 0, SEEK_SET);
  const LiteralResult expected = LiteralReformat(input, options);
  const int code =
      ReformatFile(nullptr, FileEnd::Descriptor(in), FileEnd::Descriptor(out), options);
  ExpectModel("descriptors", code, code > 0 ? Contents(out) : std::string(), expected, options);
  std::string output;
  const int memoryCode = ReformatThroughInterface(input, options, &output);
  ExpectModel("C interface", memoryCode, output, expected, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int in = MemoryFile();
  static const int out = MemoryFile();
  Fill(in, data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  Check(in, out, input, ReformatOptions{});
  Check(in, out, input, OptionsOf(data, size));
  return 0;
}
