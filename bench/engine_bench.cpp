// Throughput of the engine's whole pass, ReformatFile between two memfds, under each flavour of
// the byte scans, beside a plain block copy. Keeps each input in a memfd, generated untimed.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "byte_scan.h"
#include "reformat.h"
#include "text_generator.h"

namespace {

constexpr uint64_t BENCH_SEED = 1;
constexpr size_t COPY_BLOCK_SIZE = 256 * 1024;  // the engine's own read size

// An in-memory file that closes itself. memfd keeps disks out of the measurement while the
// engine still goes through read and write calls, as it does on real files.
class MemFile {
 public:
  explicit MemFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {}
  ~MemFile() {
    if (fd_ >= 0) close(fd_);
  }
  MemFile(const MemFile&) = delete;
  MemFile& operator=(const MemFile&) = delete;

  int Fd() const { return fd_; }

  // Empties the file and moves its offset to the start, ready for a new run to write.
  bool Reset() const { return ftruncate(fd_, 0) == 0 && lseek(fd_, 0, SEEK_SET) == 0; }
  bool Rewind() const { return lseek(fd_, 0, SEEK_SET) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t done = write(fd, bytes, count);
    if (done <= 0) return false;
    bytes += done;
    count -= static_cast<size_t>(done);
  }
  return true;
}

// Fills file with at least size bytes of generated text, whole blocks only, and rewinds it.
// Returns the number of bytes written, 0 on failure.
size_t FillWithText(const MemFile& file, size_t size, bool crlf, bool cyrillic) {
  TextGenerator generator(BENCH_SEED, crlf, cyrillic);
  std::string chunk;
  size_t written = 0;
  while (written < size) {
    chunk.clear();
    while (chunk.size() < (1 << 20) && written + chunk.size() < size) generator.AppendBlock(chunk);
    if (!WriteAll(file.Fd(), chunk.data(), chunk.size())) return 0;
    written += chunk.size();
  }
  return file.Rewind() ? written : 0;
}

// Fills input as the benchmark's arguments ask: size in MiB, 1 for CR LF line ends, 1 for
// Cyrillic letters in UTF-8. Returns the size, or 0 after marking the benchmark failed.
size_t FillForArguments(benchmark::State& state, MemFile& input) {
  const size_t size = FillWithText(input, static_cast<size_t>(state.range(0)) << 20,
                                   state.range(1) != 0, state.range(2) != 0);
  if (size == 0) state.SkipWithError("could not create the input memfd");
  return size;
}

void BM_ReformatFile(benchmark::State& state, const ByteScans& scans) {
  UseScans(scans);
  MemFile input("blokka-bench-in");
  MemFile output("blokka-bench-out");
  const size_t size = FillForArguments(state, input);
  if (size == 0) return;
  for (auto _ : state) {
    state.PauseTiming();
    bool ready = input.Rewind() && output.Reset();
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("could not rewind the memfds");
      break;
    }
    ResultCode code =
        ReformatFile(nullptr, FileEnd::Descriptor(input.Fd()), FileEnd::Descriptor(output.Fd()));
    if (code != RF_DONE && code != RF_DONE_IN_RUN) {
      state.SkipWithError(("ReformatFile returned " + std::to_string(code)).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  state.counters["output_bytes"] = static_cast<double>(lseek(output.Fd(), 0, SEEK_END));
}

// The floor any pass over the same file stands on: read and write it in the engine's blocks.
void BM_CopyFile(benchmark::State& state) {
  MemFile input("blokka-bench-in");
  MemFile output("blokka-bench-out");
  const size_t size = FillForArguments(state, input);
  if (size == 0) return;
  std::string block(COPY_BLOCK_SIZE, '\0');
  for (auto _ : state) {
    state.PauseTiming();
    bool ready = input.Rewind() && output.Reset();
    state.ResumeTiming();
    ssize_t got = 0;
    while (ready && (got = read(input.Fd(), block.data(), block.size())) > 0) {
      ready = WriteAll(output.Fd(), block.data(), static_cast<size_t>(got));
    }
    if (!ready || got < 0) {
      state.SkipWithError("copying between the memfds failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void InputShapes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"MiB", "crlf", "cyrillic"});
  for (int64_t mib : {1, 16}) {
    for (int64_t crlf : {0, 1}) bench->Args({mib, crlf, 0});
    bench->Args({mib, 0, 1});
  }
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_CopyFile)->Apply(InputShapes);

// The pass once for each flavour of the byte scans that the processor runs.
int main(int argc, char** argv) {
  for (const ScanFlavour& flavour : ScanFlavours()) {
    if (!flavour.runsHere()) continue;
    benchmark::RegisterBenchmark((std::string("BM_ReformatFile/") + flavour.name).c_str(),
                                 BM_ReformatFile, flavour.scans)
        ->Apply(InputShapes);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
