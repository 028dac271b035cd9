/* The reformatting engine as a C library: hard-wrapped plain text in, block paragraphs out.
 * Keeps no state between calls: each run allocates its own memory (under 1 MB, whatever the
 * input's size) and frees it, so that runs may go on at once on different threads. */
#ifndef BLOKKA_H
#define BLOKKA_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(BLOKKA_BUILDING_LIBRARY) && defined(__GNUC__)
#define BLOKKA_API __attribute__((visibility("default")))
#else
#define BLOKKA_API
#endif

/* The outcome of a run. Negative values are failures, positive ones success; 0 never occurs. */
enum blokka_result {
  BLOKKA_INVALID_ARGUMENT = -6, /* no run: an option or argument is out of range */
  BLOKKA_WRITE_ERROR = -5,      /* a write failed, or the write callback stopped the run */
  BLOKKA_READ_ERROR = -4,       /* a read failed before the input's end */
  BLOKKA_LINES_TOO_LONG = -3,   /* a line too long to reformat, without keep_long_lines */
  BLOKKA_CANT_OPEN_OUTPUT = -2, /* the output is the input's own file, or not usable */
  BLOKKA_CANT_OPEN_INPUT = -1,  /* the input is a folder, or not usable */
  BLOKKA_DONE_IN_RUN = 1,       /* finished; the input ended inside a joined paragraph */
  BLOKKA_DONE = 2,              /* finished; the input ended outside a joined paragraph */
  BLOKKA_EMPTY_INPUT = 3        /* the input held no line at all; the output is empty */
};

/* What became of the output. The runs of this interface write to the caller's descriptor or
 * callback and never delete anything: after a failure the output so far is incomplete and
 * stays the caller's to discard. */
enum blokka_output_fate {
  BLOKKA_OUTPUT_KEPT = 0,
  BLOKKA_OUTPUT_DELETED = 1,
  BLOKKA_OUTPUT_NOT_DELETED = 2
};

/* Told each new whole percent of the input read, from 1 to 100; only when the input's size is
 * known (a regular file, or memory). Called on the run's own thread. */
typedef void (*blokka_progress_fn)(void* context, int percent);

/* Takes the next size bytes of the output (never 0 of them). Returns 0 to go on, or an errno
 * value to stop the run: it then ends with BLOKKA_WRITE_ERROR and that value as system_error
 * (EIO for a value that is not positive), and the callback is not called again. */
typedef int (*blokka_write_fn)(void* context, const void* bytes, size_t size);

/* A zero-initialised struct, or a null pointer, gives the window program's output. */
struct blokka_options {
  /* A line is short when it has at most this many characters before its newline: 1 to 900,
   * 0 for the default of 49. */
  int short_line_limit;
  /* Nonzero: a line too long to reformat goes out as it is, instead of ending the run with
   * BLOKKA_LINES_TOO_LONG. */
  int keep_long_lines;
  /* Nonzero: inside a joined paragraph a word hyphenated at a line end is joined again. */
  int join_hyphens;
  /* Nonzero: LF line ends instead of CR LF, and a line end after the last line. */
  int unix_line_ends;
  blokka_progress_fn progress; /* may be null */
  void* progress_context;
};

struct blokka_report {
  int result;       /* the same value the call returns */
  int system_error; /* the errno behind a failure; 0 when the system told none */
  int output_fate;  /* an enum blokka_output_fate */
};

/* Reformats in_fd, from its read position, into out_fd at its write position. Neither is
 * closed. A folder as input gives BLOKKA_CANT_OPEN_INPUT (system_error EISDIR); an output that
 * is the input's own regular file gives BLOKKA_CANT_OPEN_OUTPUT before either changes. options
 * and report may be null. Returns an enum blokka_result. */
BLOKKA_API int blokka_reformat_fd(int in_fd, int out_fd, const struct blokka_options* options,
                                  struct blokka_report* report);

/* Reformats in[0, in_size) and hands the output to write in blocks. in stays unchanged; it may
 * be null when in_size is 0. options and report may be null. Returns an enum blokka_result. */
BLOKKA_API int blokka_reformat_memory(const void* in, size_t in_size, blokka_write_fn write,
                                      void* write_context, const struct blokka_options* options,
                                      struct blokka_report* report);

/* The text the window program shows for result, lines separated by newlines; a fixed string,
 * also for a value that is no result ("Unknown result."). */
BLOKKA_API const char* blokka_result_text(int result);

/* The library's version, as "1.0g". */
BLOKKA_API const char* blokka_version(void);

#ifdef __cplusplus
}
#endif

#endif
