// Temporary files and folders for the engine's tests, and a run of the engine on given bytes.
// Each TempDir is removed with everything in it when the test ends.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "reformat.h"

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);

struct RunResult {
  int code;
  std::string output;
};

// Text of exactly length characters: words of a few letters from seed on, single spaces between
// them, never a space at either end.
std::string Words(int length, char seed = 'a');

// The words of text joined by single spaces: what a paragraph's lines become.
std::string Joined(const std::string& text);

// Runs the engine between two in-memory files, without touching the disk. After a failure the
// output is whatever had been written: the engine deletes nothing.
RunResult ReformatInMemory(const std::string& input, const ReformatOptions& options = {});

// The same run through the public C interface, on a buffer, its output gathered by the write
// callback.
RunResult ReformatThroughInterface(const std::string& input, const ReformatOptions& options = {});

// Fails the test when the engine's output differs from the expected bytes. EXPECT_EQ on
// outputs of megabytes would print them whole and work out their difference for minutes: only
// the first difference is shown, with its surroundings.
void ExpectSameOutput(const std::string& actual, const std::string& expected);

// An in-memory file holding bytes, read from its start.
int MemoryFile(const std::string& bytes);
std::string ReadDescriptor(int fd);

// A smaller soft limit on the size of files this process writes, for its lifetime, with SIGXFSZ
// ignored so that a write past it fails with EFBIG instead of ending the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Applied() const { return applied_; }

 private:
  struct rlimit old_;
  void (*oldHandler_)(int);
  bool applied_ = false;
};
