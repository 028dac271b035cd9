// Runs the blokka binary as a user would, in a test's own directory: with chosen standard
// streams, limits and user, capturing what it writes and how it ends.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct CommandRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;  // all it wrote to standard output
  std::string err;  // all it wrote to standard error
};

struct ChildSetup {
  std::string input;  // standard input's bytes, unless inputFd is given
  int inputFd = -1;   // a descriptor to be standard input instead
  int outputFd = -1;  // a descriptor to be standard output instead of the captured one
  // Start the command without the capabilities (root's among them) that read any file and
  // search any folder, as the same user, so that mode bits bind it wherever the test lies.
  bool withoutFileOverride = false;
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Whether this process may start a command withoutFileOverride: giving up capabilities for
// good across exec needs CAP_SETPCAP, which root has unless its container took it away.
bool CanWithholdFileOverride();

// Runs blokka with args in dir; waits for it to end.
CommandRun RunBlokka(const std::string& dir, const std::vector<std::string>& args,
                     const ChildSetup& setup = {});

struct StartedBlokka {
  pid_t pid = -1;
  int out = -1;  // the memory files that capture its output
  int err = -1;
};

// A blokka started in dir with args whose standard input is a pipe that the test feeds, so that
// the test decides when the command is in the middle of its input.
class RunningBlokka {
 public:
  RunningBlokka(const std::string& dir, const std::vector<std::string>& args);
  ~RunningBlokka();  // kills a command not finished
  RunningBlokka(const RunningBlokka&) = delete;
  RunningBlokka& operator=(const RunningBlokka&) = delete;

  void Feed(const std::string& bytes);
  void Signal(int number);
  // Ends the input and waits for the command to end.
  CommandRun Finish();

 private:
  StartedBlokka started_;
  int feed_ = -1;
  bool finished_ = false;
};

struct TerminalRun {
  int status = -1;
  std::string screen;  // everything the terminal showed, echo included
};

// Runs blokka with args in dir on a new pseudo-terminal as its three standard streams. When
// typed is not empty, waits for the overwrite question and then types it, newline and all.
TerminalRun RunBlokkaOnTerminal(const std::string& dir, const std::vector<std::string>& args,
                                const std::string& typed);

// A directory of its own for one test, removed with everything in it at the end.
class TestDir {
 public:
  TestDir();
  ~TestDir();
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string root_;
};
