// The outcome of one reformatting run and the text the user reads for it, the same in the
// window and in the command. Negative codes are failures, positive ones success; 0 never occurs.
#pragma once

#include <cstdint>

enum ResultCode : int16_t {
  RF_WRITE_ERROR = -5,       // a write or the closing of the output failed; the output file is deleted
  RF_READ_ERROR = -4,        // the input could not be read: not even a first line, or a read error later
                             // (the output is then deleted; after no line at all it stays, empty)
  RF_LINES_TOO_LONG = -3,    // a current line was longer than 924 characters; the output is deleted
  RF_CANT_OPEN_OUTPUT = -2,  // the output could not be created, or it is the input under another name
  RF_CANT_OPEN_INPUT = -1,   // the input could not be opened for reading, or it is a directory
  RF_DONE_IN_RUN = 1,        // finished; the input ended inside a joined run
  RF_DONE = 2,               // finished; the input ended outside a joined run
};

// What the user reads about an outcome. A text of several lines has them separated by
// newlines: the window shows them so, the command on one line.
const char* ResultText(ResultCode code);

// The refusal that both programs give, before a run, when the output names the input file.
constexpr char SAME_FILE_TEXT[] = "Output filename is same as input filename.";
