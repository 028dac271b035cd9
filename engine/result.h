// The outcome of one reformatting run and the text the user reads for it, the same in the
// window and in the command. Negative codes are failures, positive ones success; 0 never occurs.
#pragma once

#include <cstdint>
#include <string>

enum ResultCode : int16_t {
  RF_WRITE_ERROR = -5,  // a write or the closing of the output failed; the output file is deleted
  RF_READ_ERROR = -4,   // a read error before the input's end (once a line has been read,
                        // the output is deleted; before, it stays, empty)
  RF_LINES_TOO_LONG = -3,  // a current line had more than 923 characters before its newline;
                           // the output is deleted
  RF_CANT_OPEN_OUTPUT =
      -2,  // the output could not be created, or it is the input under another name
  RF_CANT_OPEN_INPUT = -1,  // the input could not be opened for reading, or it is a directory
  RF_DONE_IN_RUN = 1,       // finished; the input ended inside a joined run
  RF_DONE = 2,              // finished; the input ended outside a joined run
  RF_EMPTY_INPUT = 3,       // the input held no line at all; the output is empty
};

// What became of the output file of a run that failed after creating it.
enum class OutputFate : int8_t {
  KEPT,         // left as it is: the run succeeded, or the output is the caller's descriptor
  DELETED,      // the incomplete output was deleted
  NOT_DELETED,  // the incomplete output should have been deleted, and could not be
};

// What the user reads about an outcome, apart from what became of the output, as the window
// shows it: each sentence on a line of its own.
const char* ResultText(ResultCode code);

// The same sentences on one line, as the command prints them, with reason (the system's, may be
// null) in parentheses at the end of the first: "Cannot open input file (No such file or
// directory)."
std::string ResultSentences(ResultCode code, const char* reason = nullptr);

// The sentence that tells what became of the output after code, or null when there is none to
// tell: a deletion where the outcome has always told of it, and every deletion that failed.
const char* FateText(ResultCode code, OutputFate fate);

// The refusal that both programs give, before a run, when the output names the input file.
constexpr char SAME_FILE_TEXT[] = "Output filename is same as input filename.";

// What both programs ask before they overwrite an existing output file.
constexpr char OVERWRITE_QUESTION[] = "Overwrite the existing output file?";
