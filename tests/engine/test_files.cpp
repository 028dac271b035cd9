/*
 * Helpers shared by the engine tests: a temporary folder, whole-file reads and writes, generated
 * word text, files held in memory, runs of the engine, a short report of differing outputs, and a
 * lowered file size limit. ReformatInMemory joins MemoryFile, ReformatFile and ReadDescriptor,
 * reading the output file back from its start whatever the result code. ReformatThroughInterface
 * copies the options field by field into blokka_options and gathers the output with a callback.
 * TempDir and FileSizeLimit set things up in their constructors and undo them in their
 * destructors.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "blokka.h"
#include "reformat.h"

TempDir::TempDir() {
  // mkdtemp rewrites the six X's inside the buffer itself, hence the writable data() of a
  // non-const string.
  std::string pattern = (std::filesystem::temp_directory_path() / "blokka-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// For Words(10, 'a'): "ab", then "bcd", then "cdef" gives "ab bcd cdef" (11 characters), which is
// cut to "ab bcd cde".
std::string Words(int length, char seed) {
  std::string text;
  int word = 0;
  while (static_cast<int>(text.size()) < length) {
    if (!text.empty()) text += ' ';
    int letters = 2 + word % 5;
    for (int i = 0; i < letters; ++i) text += static_cast<char>('a' + (seed - 'a' + word + i) % 26);
    ++word;
  }
  text.resize(static_cast<size_t>(length));
  // A cut that falls just after a space would leave it last, so it becomes a letter instead.
  if (text.back() == ' ') text.back() = 'z';
  return text;
}

// The >> extraction skips every run of white space, so tabs and repeated spaces give single
// spaces.
std::string Joined(const std::string& text) {
  std::istringstream words(text);
  std::string word, joined;
  while (words >> word) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

int MemoryFile(const std::string& bytes) {
  int fd = memfd_create("blokka-test", MFD_CLOEXEC);
  size_t done = 0;
  // write may take only part of the bytes, so it repeats until all are in or a write returns zero
  // or fails.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Rewinds so that the engine reads from the first byte.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ReadDescriptor(int fd) {
  std::string bytes;
  char block[65536];
  // The engine leaves the offset at the end of what it wrote, so reading starts again from the
  // beginning.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
    bytes.append(block, static_cast<size_t>(n));
  return bytes;
}

RunResult ReformatInMemory(const std::string& input, const ReformatOptions& options) {
  int in = MemoryFile(input);
  int out = MemoryFile("");
  int code = ReformatFile(nullptr, FileEnd::Descriptor(in), FileEnd::Descriptor(out), options);
  RunResult result{code, ReadDescriptor(out)};
  close(in);
  close(out);
  return result;
}

RunResult ReformatThroughInterface(const std::string& input, const ReformatOptions& options) {
  // The empty braces zero every field not set below.
  blokka_options taken = {};
  taken.short_line_limit = options.shortLineLimit;
  taken.keep_long_lines = options.keepLongLines;
  taken.join_hyphens = options.joinHyphens;
  taken.unix_line_ends = options.unixLineEnds;
  RunResult result{0, std::string()};
  result.code = blokka_reformat_memory(
      input.data(), input.size(),
      [](void* context, const void* bytes, size_t size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), size);
        return 0;
      },
      &result.output, &taken, nullptr);
  return result;
}

void ExpectSameOutput(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  // With four iterators the search stops at the shorter end: for sizes 1000 and 1200 that agree up
  // to 1000, at is 1000, from is 700, and up to 400 bytes from there are printed.
  size_t at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
              actual.begin();
  size_t from = at < 300 ? 0 : at - 300;
  ADD_FAILURE() << "outputs differ from byte " << at << " on (sizes " << actual.size() << " and "
                << expected.size()
                << ")\nengine:   " << testing::PrintToString(actual.substr(from, 400))
                << "\nexpected: " << testing::PrintToString(expected.substr(from, 400));
}

// The old handler is kept for the destructor; SIGXFSZ is ignored from here on, before the limit
// changes.
FileSizeLimit::FileSizeLimit(rlim_t bytes) : oldHandler_(signal(SIGXFSZ, SIG_IGN)) {
  getrlimit(RLIMIT_FSIZE, &old_);
  struct rlimit limited = old_;
  limited.rlim_cur = bytes;
  // Only the soft limit changes; setrlimit refuses a soft limit above the hard one, leaving
  // Applied false.
  applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  // Restores the saved limit and handler even when Applied is false.
  setrlimit(RLIMIT_FSIZE, &old_);
  signal(SIGXFSZ, oldHandler_);
}
