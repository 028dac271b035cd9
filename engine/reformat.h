// The engine's entries: reformat an input into block paragraphs, from a source into a sink, or
// between two open files, with the checks every caller makes before a run. Each run holds its
// own state, so that runs may go on at once on several threads.
#pragma once

#include "byte_ends.h"
#include "line_rules.h"
#include "progress.h"
#include "result.h"

// One end of a run: a descriptor that the caller opened and closes. Naming, opening, emptying
// and deleting files belong to the callers, each with its own way (the window's files in place,
// the command's temporary renamed into place).
struct FileEnd {
  int fd = -1;

  static FileEnd Descriptor(int fd) { return FileEnd{fd}; }
};

// How a run reads and writes. The defaults give the window's output.
struct ReformatOptions {
  bool unixLineEnds = false;  // LF line ends instead of CR LF, and a line end after the last line
  // A line is short when it has at most this many characters before its newline, 1 to
  // SHORT_LINE_LIMIT_MAX.
  int shortLineLimit = SHORT_LINE_LIMIT;
  // A line too long for the rules goes out as it is, all its pieces on one line, and ends any
  // paragraph, instead of ending the run with RF_LINES_TOO_LONG.
  bool keepLongLines = false;
  // Inside a joined paragraph, a word hyphenated at a line end is joined again without its
  // hyphen (RejoinsHyphenatedWord).
  bool joinHyphens = false;
  // Descriptors are read ahead and written behind on a thread beside the run where that pays
  // (OverlappedEnds); a caller that already keeps every processor busy with runs of its own
  // turns it off, since the thread would only take turns with the other runs' passes.
  bool overlapEnds = true;
};

// What a run tells besides its result code.
struct RunReport {
  int systemError = 0;  // the errno behind a failure; 0 when the system told none
  // The run failed after its output had begun (lines too long, a write error, a read error once
  // a line was read): what the sink holds is part of a result, which a caller that created the
  // output deletes. A read error before the first line leaves what an empty input leaves.
  bool outputIncomplete = false;
  // What became of the output. The engine never deletes: it leaves KEPT, and a caller that
  // deletes an incomplete output tells here how that went.
  OutputFate fate = OutputFate::KEPT;
};

// The run itself: reformats source, from where it stands, into sink. bar and report may be null.
// The run's memory is allocated for it and freed when it ends; when it cannot be allocated the
// run ends with RF_READ_ERROR (ENOMEM) before reading anything.
ResultCode Reformat(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                    const ReformatOptions& options = {}, RunReport* report = nullptr);

// The checks before a run that every caller makes, once the input is open: a folder cannot be
// read as text. Returns false, with *systemError the reason (EISDIR for a folder).
bool CheckInput(int inFd, int* systemError);

// Whether outFd is the input's own file (both regular files, one file): a run would then read
// what it overwrites, so the output is refused with RF_CANT_OPEN_OUTPUT before either changes.
bool NameOneFile(int inFd, int outFd);
// The same for an output named by a path and not opened yet.
bool NameOneFile(int inFd, const char* outPath);

// A run between two open files, after the checks above: the input refused when it is a folder
// (RF_CANT_OPEN_INPUT), the output when it is the input's own file (RF_CANT_OPEN_OUTPUT), before
// anything is read or written. bar and report may be null. Neither file is closed.
ResultCode ReformatFile(ProgressBar* bar, FileEnd input, FileEnd output,
                        const ReformatOptions& options = {}, RunReport* report = nullptr);

// True when both paths name one existing file: a link, a relative and an absolute path, ...
bool NameSameFile(const char* pathA, const char* pathB);
