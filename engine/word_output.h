// Word assembly and the output buffer: whole lines are copied, words are joined with single
// spaces, and the output gathers in one buffer that goes to the output file in large blocks.
#pragma once

#include <cstddef>

#include "line_input.h"

constexpr int OUTPUT_BUFFER_SIZE = 32757;
constexpr int FLUSH_THRESHOLD = 31733;

// Starts a run writing to fd: OutputBuffer empty, no write failed yet.
void StartOutput(int fd);

// Copies bytes to the buffer: a line, a word or a lone newline, so a newline can stand only at
// the end. It goes out as CR LF, as a text-mode stream writes it.
void EmitBytes(const char* bytes, size_t count);

// EmitBytes for a line as read, and for a lone newline: the two the pass emits most, each a
// few stores instead of a general copy (a line's text is followed by SCAN_SLACK readable bytes).
void EmitLine(const TextLine& line);
void EmitNewline();

// Hands every word of the line on in order: each word emits the pending one (if any) and a
// space, and becomes pending itself, so that the last one stays pending. Words are runs of
// bytes other than tab, LF, VT, FF, CR and space.
void SplitWords(const TextLine& line);

// SplitWords on the bytes text[0, length), which may hold several lines: their line ends
// separate words like any white space. SCAN_SLACK bytes past them must stay readable.
void SplitWords(const char* text, size_t length);

// Begins a joined paragraph: no word pending, then SplitWords.
void StartWords(const TextLine& line);

// Emits the pending word (possibly empty) and a newline; the word stays pending.
void EndWordsWithNewline();

// Emits the pending word alone: the paragraph ends with the input, without a line end.
void EmitPendingWord();

// Check point: writes the buffer out to the output stream, with one block write, when more
// than FLUSH_THRESHOLD bytes are pending. The stream reaches the file in larger writes.
void FlushOutputIfFull();

// Writes out whatever is pending and empties the stream into the file. Returns false if this
// or any earlier write of the run failed; after a failure nothing more reaches the file.
bool WriteOutput();

// True once a write of this run has failed.
bool OutputFailed();

// Bytes waiting to be written, CR LF counted as two, for tests of the check points.
size_t PendingOutput();
