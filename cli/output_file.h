// Where a run's output goes: a regular file is written under a temporary name in its directory
// and renamed into place only when the run succeeds; standard output, a device or a FIFO is
// written directly. Keeps the temporary names that a signal must remove, one for each job.
#pragma once

#include <sys/types.h>

#include <string>

#include "run_ends.h"

// The most jobs that run at once, each with a temporary of its own.
constexpr int MAX_JOBS = 64;

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // removes a temporary that was not put into place

  // Opens the output that end names. Returns false, with errno set, when it cannot be opened.
  bool Open(const RunEnd& end);
  int Fd() const { return fd_; }

  // Puts the written output into place: closes it and, for a temporary, gives it the existing
  // output's permission bits (or those of a new file) and renames it over the output's name,
  // a symbolic link's target when the name is one. Returns false, with errno set, when a step
  // fails; the temporary is then removed.
  bool Commit();

  // Gives up the output after a failed run: a temporary is removed, a direct output closed and
  // left as it is. Returns false when the temporary could not be removed.
  bool Abandon();

 private:
  int fd_ = -1;
  bool ownsFd_ = false;
  bool temporary_ = false;
  std::string target_;  // the name a temporary is renamed to
  mode_t mode_ = 0;     // the permission bits a temporary gets
  int slot_ = 0;        // where a signal finds the temporary's name
};

// The slot, below MAX_JOBS, in which the calling thread's outputs keep their temporary's name
// for the signal handler: each job's thread has its own; 0 until set.
void UseTemporarySlot(int slot);

// From now on SIGINT, SIGTERM and SIGHUP first remove the temporary outputs being written, and then
// end the command as the signal would have (status 128 + its number). A signal that was ignored
// when the command started stays ignored, as under nohup.
void RemoveTemporaryOnSignals();
