// Runs whose reading and writing go on a thread beside the pass, against the same runs on one
// thread: failures mid-file, short reads and the bytes that reach the sink must not differ. And
// runs in blocks that their ends lend them, as the thread's rings do.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "byte_scan.h"
#include "reformat.h"
#include "test_files.h"

namespace {

// Input in reads of at most chunk bytes, failing with failError once failAt bytes were read.
// When it tells a descriptor (a regular file, never read), the run reads it on a thread.
class FaultySource final : public ByteSource {
 public:
  FaultySource(const std::string& bytes, size_t chunk, size_t failAt, int failError, int fd)
      : bytes_(bytes), chunk_(chunk), failAt_(failAt), failError_(failError), fd_(fd) {}
  ssize_t Read(char* block, size_t capacity, int* error) override {
    if (std::this_thread::get_id() != caller_) readOnThread_ = true;
    if (taken_ >= failAt_) {
      *error = failError_;
      return -1;
    }
    size_t count = std::min({capacity, chunk_, bytes_.size() - taken_, failAt_ - taken_});
    bytes_.copy(block, count, taken_);
    taken_ += count;
    return static_cast<ssize_t>(count);
  }
  void Measure(int64_t* size, int64_t* start) override {
    *size = static_cast<int64_t>(bytes_.size());
    *start = 0;
  }
  int Descriptor() const override { return fd_; }
  bool ReadOnThread() const { return readOnThread_; }

 private:
  const std::string& bytes_;
  size_t chunk_, failAt_;
  int failError_, fd_;
  size_t taken_ = 0;
  std::thread::id caller_ = std::this_thread::get_id();
  bool readOnThread_ = false;
};

// Output gathered in memory, failing with failError once failAt bytes were taken.
class FaultySink final : public ByteSink {
 public:
  FaultySink(size_t failAt, int failError, int fd)
      : failAt_(failAt), failError_(failError), fd_(fd) {}
  bool Write(const char* bytes, size_t count, int* error) override {
    if (std::this_thread::get_id() != caller_) wroteOnThread_ = true;
    if (taken.size() + count > failAt_) {
      // A failure that takes its time lets a run on threads go on reading meanwhile.
      if (wroteOnThread_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      *error = failError_;
      return false;
    }
    taken.append(bytes, count);
    return true;
  }
  int Descriptor() const override { return fd_; }
  bool WroteOnThread() const { return wroteOnThread_; }
  std::string taken;

 private:
  size_t failAt_;
  int failError_, fd_;
  std::thread::id caller_ = std::this_thread::get_id();
  bool wroteOnThread_ = false;
};

struct Outcome {
  ResultCode code;
  int systemError;
  std::string output;
  bool readOnThread, wroteOnThread;
};

constexpr size_t NEVER = SIZE_MAX;
// A failure in the output's last block, which the run hands over only as it ends.
constexpr size_t AT_THE_LAST_BYTE = SIZE_MAX - 1;

struct FaultCase {
  const char* name;
  size_t chunk;  // the most one read returns
  size_t readFailAt;
  int readError;
  size_t writeFailAt;
  int writeError;
  bool keepLong;
  ResultCode expected;
};

// Several of the run's blocks of text, with a line too long for the rules near its end.
const std::string& Input() {
  static const std::string text = [] {
    std::string t;
    while (t.size() < 3 * 1024 * 1024) {
      t += Words(60) + "\r\n" + Words(75, 'k') + "\n\nshort\r\n";
    }
    return t + Words(2000, 'q') + "\nend\n";
  }();
  return text;
}

size_t WholeOutputSize() {
  ReformatOptions keepLong;
  keepLong.keepLongLines = true;
  static const size_t size = ReformatInMemory(Input(), keepLong).output.size();
  return size;
}

Outcome RunWith(const FaultCase& fault, bool threaded) {
  const int fd = threaded ? MemoryFile("") : -1;
  FaultySource source(Input(), fault.chunk, fault.readFailAt, fault.readError, fd);
  FaultySink sink(fault.writeFailAt == AT_THE_LAST_BYTE ? WholeOutputSize() - 1 : fault.writeFailAt,
                  fault.writeError, fd);
  ReformatOptions options;
  options.keepLongLines = fault.keepLong;
  RunReport report;
  const ResultCode code = Reformat(nullptr, source, sink, options, &report);
  if (fd >= 0) close(fd);
  return {code, report.systemError, sink.taken, source.ReadOnThread(), sink.WroteOnThread()};
}

bool HasSecondProcessor() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= 2;
}

const FaultCase FAULT_CASES[] = {
    {"whole_input", 1 << 20, NEVER, 0, NEVER, 0, true, RF_DONE},
    {"short_reads_of_odd_sizes", 4093, NEVER, 0, NEVER, 0, true, RF_DONE},
    {"reads_of_one_byte_near_the_start", 1, 4096, EIO, NEVER, 0, true, RF_READ_ERROR},
    {"read_error_in_the_first_block", 1 << 20, 1000, EIO, NEVER, 0, true, RF_READ_ERROR},
    {"read_error_mid_file", 100000, 1700000, EIO, NEVER, 0, true, RF_READ_ERROR},
    {"read_error_at_a_block_boundary", 256 * 1024, 1024 * 1024, EIO, NEVER, 0, true, RF_READ_ERROR},
    {"disk_full_at_the_first_write", 1 << 20, NEVER, 0, 0, ENOSPC, true, RF_WRITE_ERROR},
    {"disk_full_mid_file", 1 << 20, NEVER, 0, 1500000, ENOSPC, true, RF_WRITE_ERROR},
    {"write_error_at_the_last_byte", 1 << 20, NEVER, 0, AT_THE_LAST_BYTE, EIO, true,
     RF_WRITE_ERROR},
    {"write_and_read_errors_both", 77777, 2000000, EIO, 1000000, ENOSPC, true, RF_WRITE_ERROR},
    {"lines_too_long_after_full_blocks", 1 << 20, NEVER, 0, NEVER, 0, false, RF_LINES_TOO_LONG},
};

class Overlapped : public testing::TestWithParam<FaultCase> {};

TEST_P(Overlapped, EndsAsTheRunOnOneThread) {
  if (!HasSecondProcessor()) GTEST_SKIP() << "a single processor runs no reading thread";
  const Outcome plain = RunWith(GetParam(), false);
  const Outcome threaded = RunWith(GetParam(), true);
  EXPECT_FALSE(plain.readOnThread || plain.wroteOnThread);
  EXPECT_TRUE(threaded.readOnThread);
  EXPECT_EQ(plain.code, GetParam().expected);
  EXPECT_EQ(threaded.code, plain.code);
  EXPECT_EQ(threaded.systemError, plain.systemError);
  ExpectSameOutput(threaded.output, plain.output);
}

INSTANTIATE_TEST_SUITE_P(Faults, Overlapped, testing::ValuesIn(FAULT_CASES),
                         [](const auto& row) { return std::string(row.param.name); });

// A Ctrl-Z ends the input: the thread finds it in each block it reads, where the run on one
// thread finds it in its own. Wherever it lies in the blocks, both end at it.
TEST(Overlapped, CtrlZEndsTheInputAsOnOneThread) {
  if (!HasSecondProcessor()) GTEST_SKIP() << "a single processor runs no reading thread";
  constexpr size_t BLOCK = 256 * 1024;
  const struct {
    size_t at, chunk;
  } rows[] = {{10, 1 << 20}, {BLOCK - 1, 1 << 20}, {BLOCK, 1 << 20}, {3 * BLOCK + 5, 1 << 20},
              {40000, 4093}, {4093 * 7, 4093}};
  for (const auto& row : rows) {
    std::string input = Input();
    input[row.at] = 0x1A;
    // And another after it, which must not move the end.
    input[row.at + 100] = 0x1A;
    Outcome outcomes[2];
    for (const bool threaded : {false, true}) {
      const int fd = threaded ? MemoryFile("") : -1;
      FaultySource source(input, row.chunk, NEVER, 0, fd);
      FaultySink sink(NEVER, 0, fd);
      RunReport report;
      const ResultCode code = Reformat(nullptr, source, sink, ReformatOptions(), &report);
      if (fd >= 0) close(fd);
      outcomes[threaded] = {code, report.systemError, sink.taken, source.ReadOnThread(), false};
    }
    SCOPED_TRACE("Ctrl-Z at " + std::to_string(row.at) + ", reads of " + std::to_string(row.chunk));
    EXPECT_TRUE(outcomes[1].readOnThread);
    EXPECT_EQ(outcomes[1].code, outcomes[0].code);
    ExpectSameOutput(outcomes[1].output, outcomes[0].output);
    const RunResult cut = ReformatInMemory(input.substr(0, row.at));
    EXPECT_EQ(outcomes[0].code, cut.code);
    ExpectSameOutput(outcomes[0].output, cut.output);
  }
}

// A caller that keeps every processor busy with runs of its own turns the threads off: the run
// then reads and writes on the caller's thread, with the same bytes.
TEST(Overlapped, TurnedOffReadsAndWritesOnTheCallersThread) {
  const int fd = MemoryFile("");
  FaultySource source(Input(), 1 << 20, NEVER, 0, fd);
  FaultySink sink(NEVER, 0, fd);
  ReformatOptions options;
  options.keepLongLines = true;
  options.overlapEnds = false;
  RunReport report;
  EXPECT_EQ(Reformat(nullptr, source, sink, options, &report), RF_DONE);
  close(fd);
  EXPECT_FALSE(source.ReadOnThread() || sink.WroteOnThread());
  ExpectSameOutput(sink.taken, ReformatInMemory(Input(), options).output);
}

// Lends the input in blocks of at most chunk bytes, as a source that reads ahead does, and
// spoils each block once it is given back: a reader that still looks at it reads '#'.
class LendingSource final : public ByteSource {
 public:
  LendingSource(const std::string& bytes, size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  ssize_t Read(char*, size_t, int*) override {
    ADD_FAILURE() << "the reader asked for a copy";
    return 0;
  }
  ssize_t ReadOrLendUpTo(char stop, char*, size_t capacity, char** at, size_t* stopAt,
                         int*) override {
    blocks_[turn_].assign(chunk_ + SCAN_SLACK, '#');
    turn_ ^= 1;
    std::vector<char>& block = blocks_[turn_];
    block.assign(chunk_ + SCAN_SLACK, '#');
    const size_t count = std::min({capacity, chunk_, bytes_.size() - taken_});
    bytes_.copy(block.data(), count, taken_);
    taken_ += count;
    *at = block.data();
    *stopAt = FindStop(block.data(), count, stop);
    return static_cast<ssize_t>(count);
  }
  void Measure(int64_t* size, int64_t* start) override {
    *size = static_cast<int64_t>(bytes_.size());
    *start = 0;
  }

 private:
  const std::string& bytes_;
  size_t chunk_;
  size_t taken_ = 0;
  std::vector<char> blocks_[2];
  int turn_ = 0;
};

// Lends the output its blocks, as a sink that writes behind does, and checks that the writer
// leaves a block alone once it handed it over.
class LendingSink final : public ByteSink {
 public:
  char* LendBlock(size_t size) override {
    CheckHanded();
    turn_ = (turn_ + 1) % 3;
    blocks_[turn_].assign(size, '#');
    lent_ = blocks_[turn_].data();
    return lent_;
  }
  bool Write(const char* bytes, size_t count, int*) override {
    CheckHanded();
    EXPECT_EQ(bytes, lent_) << "written from a block that was not lent";
    taken.append(bytes, count);
    handed_ = bytes;
    handedBytes_.assign(bytes, count);
    lent_ = nullptr;
    return true;
  }
  std::string taken;

 private:
  void CheckHanded() {
    if (handed_) {
      EXPECT_EQ(std::string(handed_, handedBytes_.size()), handedBytes_)
          << "a block changed after it was handed over";
    }
  }

  std::vector<char> blocks_[3];
  int turn_ = 0;
  char* lent_ = nullptr;
  const char* handed_ = nullptr;
  std::string handedBytes_;
};

struct LendingCase {
  const char* name;
  size_t chunk;
  bool keepLong, joinHyphens, unixLineEnds;
};

const LendingCase LENDING_CASES[] = {
    {"blocks_of_one_byte", 1, true, false, false},
    {"blocks_of_odd_sizes", 4093, false, true, false},
    {"blocks_as_the_ring_reads_them", 256 * 1024, true, true, true},
    {"blocks_larger_than_the_reader_takes", 1 << 20, false, false, true},
};

class Lending : public testing::TestWithParam<LendingCase> {};

// Blocks lent both ways give the bytes of a run in memory, whose reader copies every block.
TEST_P(Lending, GivesTheBytesOfACopyingRun) {
  const LendingCase& row = GetParam();
  ReformatOptions options;
  options.keepLongLines = row.keepLong;
  options.joinHyphens = row.joinHyphens;
  options.unixLineEnds = row.unixLineEnds;
  // Without keepLong the run ends at the input's line too long for the rules: the bytes it
  // wrote before must match too.
  const std::string& input = Input();
  LendingSource source(input, row.chunk);
  LendingSink sink;
  RunReport report;
  const RunResult expected = ReformatInMemory(input, options);
  EXPECT_EQ(Reformat(nullptr, source, sink, options, &report), expected.code);
  ExpectSameOutput(sink.taken, expected.output);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Lending, testing::ValuesIn(LENDING_CASES),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
