// What the command tells the user: the exit status and text for each result code, in one
// table, and the one form every message takes on standard error.
#pragma once

#include <string>

#include "result.h"

constexpr int STATUS_USAGE = 64;  // a command-line mistake, as sysexits' EX_USAGE

// The path a message names: the input's or the output's.
enum class MessageSubject { INPUT, OUTPUT };

struct ResultReport {
  ResultCode code;
  int status;  // the command's exit status for this outcome
  MessageSubject subject;
};

// The report for code; the engine returns no code without one.
const ResultReport& FindReport(ResultCode code);

// The outcome's text as the window tells it, on one line, with the system's reason where there
// is one and what became of the output where that is to be told:
// "Cannot open input file (No such file or directory)."
std::string ReportText(ResultCode code, int systemError = 0, OutputFate fate = OutputFate::KEPT);

// The command's own refusals before a run (SAME_FILE_TEXT, and this one). They share the status
// of RF_CANT_OPEN_OUTPUT, because to the user they are the same: this output will not be written.
constexpr char OUTPUT_EXISTS_TEXT[] = "Output file exists; use -f to overwrite.";
constexpr char OUTPUT_TWICE_TEXT[] = "Output file is the output of an earlier input.";

// What the command says when a temporary output it made could not be removed.
constexpr char TEMPORARY_LEFT_TEXT[] = "Temporary output file could not be deleted.";

// Writes "blokka: PATH: TEXT" and a newline to standard error, in one write, or appends it to
// the calling thread's capture.
void PrintMessage(const std::string& path, const std::string& text);

// From now on the calling thread's messages gather in into, when it is not null, so that a
// job's messages can be told whole and in the inputs' order.
void CaptureMessages(std::string* into);
