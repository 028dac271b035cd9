// The harness behind the command's tests: fork and exec, with descriptors, limits and user set
// in between; memory files capture the output; a pseudo-terminal answers the question.
#include "command_run.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// The tail of the overwrite question; RunBlokkaOnTerminal types its answer only once the screen
// holds this text.
constexpr char QUESTION_END[] = "[y/N] ";

// Reads errno, so call it right after the call that failed, before anything else can change errno.
void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A write may take fewer bytes than asked, so the loop resumes at the offset reached; an
// interrupted write is retried, and a zero or failed write throws.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("write");
    done += static_cast<size_t>(n);
  }
}

int MakeMemoryFile(const std::string& bytes) {
  int fd = memfd_create("blokka-test", MFD_CLOEXEC);
  if (fd < 0) Fail("memfd_create");
  WriteAll(fd, bytes);
  // Rewinds, so the child reads the input from its first byte.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ReadMemoryFile(int fd) {
  std::string bytes;
  char block[65536];
  ssize_t n;
  // pread at the offset already read leaves the file's shared offset alone, since the child's dup
  // of the descriptor moved it to the end. The loop ends at end of file or on a read error, which
  // returns what was read so far.
  while ((n = pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()))) > 0) {
    bytes.append(block, static_cast<size_t>(n));
  }
  return bytes;
}

int WaitForExit(pid_t pid) {
  int raw;
  while (waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) Fail("waitpid");
  }
  // Example: exit(3) gives 3, while death by SIGTERM (15) gives 143, the 128 + number the tests
  // expect.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// argv for execv; the strings live in args.
std::vector<char*> MakeArgv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers point into args, so args must outlive every use of argv and must not be resized
  // meanwhile.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

// In the child, between fork and exec: async-signal-safe calls only. 126 tells a failed
// set-up, 127 a failed exec.
[[noreturn]] void ExecBlokka(const char* dir, char* const argv[]) {
  if (chdir(dir) != 0) _exit(126);
  execv(BLOKKA_PATH, argv);
  _exit(127);
}

// A uid 0 regains every capability at exec unless SECBIT_NOROOT is set; with it, and the
// ambient set cleared, the command starts with none. Locked, so that it cannot undo this.
void WithholdFileOverride() {
  // The ambient set is cleared first; failing either step gives status 126, like any other failed
  // set-up.
  if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED, 0, 0, 0) != 0) {
    _exit(126);
  }
}

}  // namespace

namespace {

StartedBlokka StartBlokka(const std::string& dir, const std::vector<std::string>& args,
                          const ChildSetup& setup) {
  std::vector<std::string> words{"blokka"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = MakeArgv(words);
  // A caller's descriptor stays the caller's; only a memory file made here is closed below.
  int in = setup.inputFd >= 0 ? setup.inputFd : MakeMemoryFile(setup.input);
  int out = MakeMemoryFile("");
  int err = MakeMemoryFile("");
  // Everything the child needs is built before fork, so the child only calls dup2, setrlimit,
  // prctl, chdir and exec.
  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    // With outputFd, the memory file for output is still returned but stays empty.
    int stdoutFd = setup.outputFd >= 0 ? setup.outputFd : out;
    // dup2 leaves the new descriptors without close-on-exec, so they survive exec while the
    // MFD_CLOEXEC originals close.
    if (dup2(in, STDIN_FILENO) < 0 || dup2(stdoutFd, STDOUT_FILENO) < 0 ||
        dup2(err, STDERR_FILENO) < 0) {
      _exit(126);
    }
    if (setup.fileSizeLimit != RLIM_INFINITY) {
      // Soft and hard limit alike, so the command cannot raise it again.
      rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (setup.withoutFileOverride) WithholdFileOverride();
    ExecBlokka(dir.c_str(), argv.data());
  }

  if (setup.inputFd < 0) close(in);
  return StartedBlokka{pid, out, err};
}

CommandRun FinishBlokka(const StartedBlokka& started) {
  CommandRun run;
  // Waits first, so both memory files are complete when read.
  run.status = WaitForExit(started.pid);
  run.out = ReadMemoryFile(started.out);
  run.err = ReadMemoryFile(started.err);
  close(started.out);
  close(started.err);
  return run;
}

}  // namespace

bool CanWithholdFileOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) Fail("capget");
  // CAP_TO_INDEX picks the 32-bit word of the set and CAP_TO_MASK the bit within it.
  return (data[CAP_TO_INDEX(CAP_SETPCAP)].effective & CAP_TO_MASK(CAP_SETPCAP)) != 0;
}

CommandRun RunBlokka(const std::string& dir, const std::vector<std::string>& args,
                     const ChildSetup& setup) {
  return FinishBlokka(StartBlokka(dir, args, setup));
}

RunningBlokka::RunningBlokka(const std::string& dir, const std::vector<std::string>& args) {
  int ends[2];
  // Close-on-exec keeps the write end out of the command; otherwise the command would hold its own
  // input open and never see its end.
  if (pipe2(ends, O_CLOEXEC) != 0) Fail("pipe2");
  ChildSetup setup;
  setup.inputFd = ends[0];
  started_ = StartBlokka(dir, args, setup);
  close(ends[0]);
  feed_ = ends[1];
}

RunningBlokka::~RunningBlokka() {
  if (feed_ >= 0) close(feed_);
  if (!finished_) {
    // Kills and reaps, so no zombie remains and the memory files are closed.
    kill(started_.pid, SIGKILL);
    FinishBlokka(started_);
  }
}

void RunningBlokka::Feed(const std::string& bytes) {
  WriteAll(feed_, bytes);
}

void RunningBlokka::Signal(int number) {
  kill(started_.pid, number);
}

CommandRun RunningBlokka::Finish() {
  // Closing the feed first gives the command end of input, without which the wait below might
  // never return.
  if (feed_ >= 0) close(feed_);
  feed_ = -1;
  finished_ = true;
  return FinishBlokka(started_);
}

TerminalRun RunBlokkaOnTerminal(const std::string& dir, const std::vector<std::string>& args,
                                const std::string& typed) {
  std::vector<std::string> words{"blokka"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = MakeArgv(words);

  int terminal;
  // The child gets the pseudo-terminal as its standard streams and controlling terminal.
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) Fail("forkpty");
  if (pid == 0) ExecBlokka(dir.c_str(), argv.data());

  TerminalRun run;
  bool answered = typed.empty();
  char block[4096];
  for (;;) {
    ssize_t n = read(terminal, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the command has closed its side
    run.screen.append(block, static_cast<size_t>(n));
    // The whole screen is searched each time, since the question can arrive split across reads.
    if (!answered && run.screen.find(QUESTION_END) != std::string::npos) {
      WriteAll(terminal, typed);
      answered = true;
    }
  }
  close(terminal);
  run.status = WaitForExit(pid);
  return run;
}

TestDir::TestDir() {
  // mkdtemp rewrites the XXXXXX in place, so the string's buffer is passed.
  std::string pattern = (std::filesystem::temp_directory_path() / "blokka-cli-XXXXXX").string();
  if (!mkdtemp(pattern.data())) Fail("mkdtemp");
  root_ = pattern;
}

TestDir::~TestDir() {
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing.
  std::filesystem::remove_all(root_, ignored);
}

void TestDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream file(Path(name), std::ios::binary);
  file << bytes;
  if (!file.flush()) throw std::runtime_error("cannot write " + Path(name));
}

std::string TestDir::Read(const std::string& name) const {
  std::ifstream file(Path(name), std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + Path(name));
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool TestDir::Exists(const std::string& name) const {
  struct stat st;
  // lstat, so a symlink counts as existing even when its target does not.
  return lstat(Path(name).c_str(), &st) == 0;
}
