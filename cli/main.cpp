// Entry of the blokka command: reads the command line, reformats each input through the
// engine, one after another or several at once, and turns the results into one exit status,
// that of the first failure.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "messages.h"
#include "options.h"
#include "output_check.h"
#include "output_file.h"
#include "reformat.h"
#include "run_ends.h"
#include "terminal_bar.h"

namespace {

// A bar only for someone watching, and not on the terminal that receives the text itself,
// where it would cut through the output.
bool WantBar(const CommandOptions& options, const RunEnds& ends) {
  return !options.quiet && isatty(STDERR_FILENO) &&
         !(ends.output.IsStandard() && isatty(STDOUT_FILENO));
}

// The input opened for reading, closed again at the end of the run. One the engine would not
// read (a directory) is refused here, before the output is touched, with the engine's reason.
class InputFile {
 public:
  explicit InputFile(const RunEnd& end)
      : fd_(end.IsStandard() ? end.standardFd : open(end.path.c_str(), O_RDONLY | O_CLOEXEC)),
        owned_(!end.IsStandard()) {
    int refused = 0;
    if (fd_ >= 0 && !CheckInput(fd_, &refused)) {
      Close();
      errno = refused;
    }
  }
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int Fd() const { return fd_; }

 private:
  void Close() {
    if (owned_ && fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_;
  bool owned_;
};

int Report(const RunEnds& ends, ResultCode code, const CommandOptions& options, int systemError = 0,
           OutputFate fate = OutputFate::KEPT) {
  const ResultReport& report = FindReport(code);
  if (code < 0 || options.verbose) {
    PrintMessage(report.subject == MessageSubject::INPUT ? ends.input.name : ends.output.name,
                 ReportText(code, systemError, fate));
  }
  return report.status;
}

// Whether a run may write its output, asked once the input is open: false when an earlier
// input already claimed it.
using OutputClaim = std::function<bool(const RunEnd& output)>;

// Answers to the question of overwriting, one job at a time.
std::mutex AskingLock;

int ReformatInput(const char* inputArg, const CommandOptions& options, const OutputClaim& claim,
                  ProgressBar* jobBar) {
  RunEnds ends = ChooseEnds(inputArg, options.output);
  InputFile input(ends.input);
  if (input.Fd() < 0) return Report(ends, RF_CANT_OPEN_INPUT, options, errno);
  const int refused = FindReport(RF_CANT_OPEN_OUTPUT).status;
  if (!claim(ends.output)) {
    PrintMessage(ends.output.name, OUTPUT_TWICE_TEXT);
    return refused;
  }
  {
    std::lock_guard asking(AskingLock);
    if (!ClearOutput(ends, input.Fd(), options.force)) return refused;
  }
  OutputFile output;
  if (!output.Open(ends.output)) return Report(ends, RF_CANT_OPEN_OUTPUT, options, errno);

  ResultCode code;
  RunReport report;
  {
    std::optional<TerminalBar> bar;
    ProgressBar* shown = jobBar;
    if (!jobBar && WantBar(options, ends)) shown = &bar.emplace(STDERR_FILENO, ends.input.name);
    code = ReformatFile(shown, FileEnd::Descriptor(input.Fd()), FileEnd::Descriptor(output.Fd()),
                        options.reformat, &report);
  }  // the bar is erased here, before any message

  if (code > 0 && !output.Commit()) {
    code = RF_WRITE_ERROR;
    report.systemError = errno;
  } else if (code < 0 && !output.Abandon()) {
    PrintMessage(ends.output.name, TEMPORARY_LEFT_TEXT);
  }
  return Report(ends, code, options, report.systemError, report.fate);
}

int RunOneAfterAnother(const CommandOptions& options) {
  std::vector<std::string> claimedOutputs;
  const OutputClaim claim = [&](const RunEnd& output) {
    return ClaimOutput(output, claimedOutputs);
  };
  int status = 0;
  for (const char* input : options.inputs) {
    int inputStatus = ReformatInput(input, options, claim, nullptr);
    if (status == 0) status = inputStatus;
  }
  return status;
}

// The bar of a batch of jobs: the bytes of all its inputs done, of their total, on one line.
// Jobs report from their threads; the line is erased while the batch's messages are written.
class BatchBar {
 public:
  explicit BatchBar(const CommandOptions& options) : done_(options.inputs.size(), 0) {
    for (const char* input : options.inputs) {
      struct stat st;
      sizes_.push_back(std::strcmp(input, "-") != 0 && stat(input, &st) == 0 ? st.st_size : 0);
      total_ += sizes_.back();
    }
    shown_ = !options.quiet && isatty(STDERR_FILENO) && !isatty(STDOUT_FILENO) && total_ > 0;
    label_ = std::to_string(options.inputs.size()) + " files";
    if (shown_) bar_.emplace(STDERR_FILENO, label_);
  }

  // Job job has read percent of its input.
  void Reached(size_t job, int percent) {
    std::lock_guard lock(mutex_);
    doneTotal_ += sizes_[job] * percent / 100 - done_[job];
    done_[job] = sizes_[job] * percent / 100;
    const int batchPercent = total_ > 0 ? static_cast<int>(doneTotal_ * 100 / total_) : 0;
    if (bar_ && batchPercent != percent_) bar_->SetPos(batchPercent);
    percent_ = batchPercent;
  }

  // Writes text to standard error with the bar erased, and draws the bar again after it.
  void Print(const std::string& text) {
    std::lock_guard lock(mutex_);
    bar_.reset();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (shown_) bar_.emplace(STDERR_FILENO, label_);
  }

  void Finish() {
    std::lock_guard lock(mutex_);
    bar_.reset();
  }

 private:
  std::mutex mutex_;
  std::vector<int64_t> sizes_;
  std::vector<int64_t> done_;
  int64_t total_ = 0;
  int64_t doneTotal_ = 0;
  int percent_ = -1;
  bool shown_ = false;
  std::string label_;
  std::optional<TerminalBar> bar_;
};

// One job's share of the batch's bar.
class JobBar final : public ProgressBar {
 public:
  JobBar(BatchBar& batch, size_t job) : batch_(batch), job_(job) {}
  void SetPos(int percent) override { batch_.Reached(job_, percent); }

 private:
  BatchBar& batch_;
  size_t job_;
};

// A job's outcome, kept until the jobs before it are told.
struct JobResult {
  bool done = false;
  int status = 0;
  std::string messages;
};

// Runs options.jobs inputs at once, each with its own output, temporary and rename. Each job's
// messages are written whole once those of the inputs before it are, and the exit status is
// the first failure's in the inputs' order, as one run after another would give.
int RunJobs(const CommandOptions& options) {
  const size_t count = options.inputs.size();
  // The outputs are claimed in the inputs' order, as one run after another claims them: an
  // input that cannot be opened claims nothing.
  std::vector<std::string> claimedOutputs;
  std::vector<char> claims(count, 1);
  for (size_t i = 0; i < count; ++i) {
    RunEnds ends = ChooseEnds(options.inputs[i], options.output);
    InputFile input(ends.input);
    if (input.Fd() >= 0) claims[i] = ClaimOutput(ends.output, claimedOutputs);
  }

  const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(options.jobs), count));
  // With a job on every processor, threads beside each job's pass would only take turns with
  // the other jobs and add the copies between their blocks.
  CommandOptions jobOptions = options;
  cpu_set_t processors;
  jobOptions.reformat.overlapEnds =
      sched_getaffinity(0, sizeof processors, &processors) != 0 || workers < CPU_COUNT(&processors);

  BatchBar batch(options);
  std::vector<JobResult> results(count);
  std::mutex resultsLock;
  std::condition_variable resultTold;
  std::atomic<size_t> next{0};
  const auto work = [&](int slot) {
    UseTemporarySlot(slot);
    for (size_t job; (job = next++) < count;) {
      std::string messages;
      CaptureMessages(&messages);
      JobBar bar(batch, job);
      const OutputClaim claim = [&](const RunEnd&) { return claims[job] != 0; };
      const int status = ReformatInput(options.inputs[job], jobOptions, claim, &bar);
      CaptureMessages(nullptr);
      batch.Reached(job, 100);
      {
        std::lock_guard lock(resultsLock);
        results[job] = JobResult{true, status, std::move(messages)};
      }
      resultTold.notify_all();
    }
  };

  // The jobs' threads leave the signals that remove the temporaries to this one, which waits.
  sigset_t cleaned, saved;
  sigemptyset(&cleaned);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&cleaned, number);
  pthread_sigmask(SIG_BLOCK, &cleaned, &saved);
  std::vector<std::thread> threads;
  for (int slot = 0; slot < workers; ++slot) threads.emplace_back(work, slot);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);

  int status = 0;
  for (size_t job = 0; job < count; ++job) {
    JobResult told;
    {
      std::unique_lock lock(resultsLock);
      resultTold.wait(lock, [&] { return results[job].done; });
      told = std::move(results[job]);
    }
    if (!told.messages.empty()) batch.Print(told.messages);
    if (status == 0) status = told.status;
  }
  for (std::thread& thread : threads) thread.join();
  batch.Finish();
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Past a file-size limit a write then fails with EFBIG and the run ends as a write error,
  // its temporary output removed, instead of the signal killing the command.
  signal(SIGXFSZ, SIG_IGN);
  RemoveTemporaryOnSignals();

  CommandOptions options;
  int status = 0;
  if (!ParseCommandLine(argc, argv, options, status)) return status;
  return options.jobs > 1 && options.inputs.size() > 1 ? RunJobs(options)
                                                       : RunOneAfterAnother(options);
}
