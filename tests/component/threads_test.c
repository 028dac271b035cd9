/* The C interface as another program uses it, with blokka.h alone: files through
 * blokka_reformat_fd and buffers through blokka_reformat_memory, from four threads at once, each
 * result byte for byte the blokka command's; and a write callback that stops a run.
 * Usage: threads_test BLOKKA_COMMAND WORK_FOLDER INPUT... */
#define _GNU_SOURCE
#include <blokka.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/* Handed to posix_spawn so that the command runs with this test's own environment. */
extern char** environ;

/* MAX_INPUTS bounds the rows of cases, and main refuses more than that many inputs. */
enum { THREADS = 4, OPTION_SETS = 4, MAX_INPUTS = 8 };

/* Each option set as the command takes it and as the interface takes it. */
struct option_set {
  const char* name;
  /* A NULL-ended list of at most three command options; run_command copies entries until the NULL. */
  const char* args[4];
  struct blokka_options options;
};

/* A set's position here is its column in cases and the set argument of every check. The first set
   gives the command no options and the interface all-zero options, so the two defaults are
   expected to match. */
static const struct option_set OPTION_SETS_USED[OPTION_SETS] = {
    {"window_defaults", {NULL}, {0}},
    {"unix_line_ends", {"-u", NULL}, {.unix_line_ends = 1}},
    {"short_60_keep_long_join_hyphens",
     {"--short=60", "--keep-long", "--join-hyphens", NULL},
     {.short_line_limit = 60, .keep_long_lines = 1, .join_hyphens = 1}},
    {"short_1_unix_join_hyphens",
     {"--short=1", "-u", "--join-hyphens", NULL},
     {.short_line_limit = 1, .unix_line_ends = 1, .join_hyphens = 1}},
};

/* Grown by append through realloc; bytes may be NULL while size is 0, and the owner frees it. */
struct buffer {
  char* bytes;
  size_t size;
};

/* What the command gave for one input under one option set. */
struct expected {
  const char* input;
  struct buffer in;
  struct buffer out;
  /* main stops the test on any other status, so every stored case has one of these two. */
  int status; /* the command's exit status: 0, or 3 for lines too long */
};

/* Indexed [input][option set], with only the first input_count rows filled. main fills every entry
   before any thread starts, and the threads only read it, so it has no lock. */
static struct expected cases[MAX_INPUTS][OPTION_SETS];
static int input_count;
static const char* work_folder;
static int failures;
/* Guards failures and keeps each FAIL line whole when threads report at once. */
static pthread_mutex_t failures_lock = PTHREAD_MUTEX_INITIALIZER;

/* c may be NULL, which prints "-", and thread -1 marks the checks run after the threads. set picks
   the printed name, so checks without an option set pass 0. */
static void fail(const char* what, const struct expected* c, int set, int thread) {
  pthread_mutex_lock(&failures_lock);
  fprintf(stderr, "FAIL %s: %s, %s, thread %d\n", what, c ? c->input : "-",
          OPTION_SETS_USED[set].name, thread);
  ++failures;
  pthread_mutex_unlock(&failures_lock);
}

/* Serves both as read_file's collector and as the interface's write callback: returns 0 after
   adding the bytes, or ENOMEM with the buffer left as it was. */
static int append(void* context, const void* bytes, size_t size) {
  struct buffer* b = context;
  char* grown = realloc(b->bytes, b->size + size);
  if (!grown) return ENOMEM;
  memcpy(grown + b->size, bytes, size);
  b->bytes = grown;
  b->size += size;
  return 0;
}

/* Returns -1 if the file cannot be opened or a read fails, and 0 once the end is reached. */
static int read_file(const char* path, struct buffer* b) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  b->bytes = NULL;
  b->size = 0;
  char block[65536];
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0) append(b, block, (size_t)got);
  close(fd);
  return got < 0 ? -1 : 0;
}

static int same_bytes(const struct buffer* a, const struct buffer* b) {
  /* The size test comes first, and memcmp is skipped for empty buffers, whose bytes may be NULL. */
  return a->size == b->size && (a->size == 0 || memcmp(a->bytes, b->bytes, a->size) == 0);
}

/* Whether the interface's result is the outcome the command's status tells. */
static int same_outcome(int result, int status) {
  /* Status 0 needs a positive result and status 3 needs BLOKKA_LINES_TOO_LONG; no other status
     matches any result. */
  return status == 0 ? result > 0 : status == 3 && result == BLOKKA_LINES_TOO_LONG;
}

/* -f lets the command replace an expected file left by an earlier run. At most 10 of the 12 argv
   slots are used: command, -q, -f, three options, -o, the output path, the input and NULL. Returns
   the exit status, or -1 if the spawn or the wait fails or the child did not exit normally. */
static int run_command(const char* blokka, const char* input, int set, const char* output) {
  const char* argv[12];
  int n = 0;
  argv[n++] = blokka;
  argv[n++] = "-q";
  argv[n++] = "-f";
  for (const char* const* a = OPTION_SETS_USED[set].args; *a; ++a) argv[n++] = *a;
  argv[n++] = "-o";
  argv[n++] = output;
  argv[n++] = input;
  argv[n] = NULL;
  /* The failures expected here would print their messages into the test's log. */
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  /* Only the child's standard error goes to /dev/null; the test keeps its own. */
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int status;
  int spawned = posix_spawn(&pid, blokka, &quiet, NULL, (char* const*)argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

static void check_fd_run(const struct expected* c, int set, int thread) {
  char path[4096];
  /* Each thread has its own output file, so concurrent descriptor runs never share one, and
     O_TRUNC clears the previous case's bytes. */
  snprintf(path, sizeof path, "%s/thread%d.out", work_folder, thread);
  int in = open(c->input, O_RDONLY | O_CLOEXEC);
  int out = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (in < 0 || out < 0) {
    fail("cannot open the files of a descriptor run", c, set, thread);
    return;
  }
  struct blokka_report report;
  int result = blokka_reformat_fd(in, out, &OPTION_SETS_USED[set].options, &report);
  close(in);
  close(out);
  struct buffer got;
  if (report.result != result || report.output_fate != BLOKKA_OUTPUT_KEPT)
    fail("descriptor run's report", c, set, thread);
  if (!same_outcome(result, c->status)) fail("descriptor run's result", c, set, thread);
  /* Output is compared only when the command succeeded; for status 3 only the outcome is judged. */
  if (c->status == 0 && (read_file(path, &got) != 0 || !same_bytes(&got, &c->out))) {
    fail("descriptor run's output", c, set, thread);
  }
  if (c->status == 0) free(got.bytes);
}

static void check_memory_run(const struct expected* c, int set, int thread) {
  struct buffer got = {NULL, 0};
  struct blokka_report report;
  int result = blokka_reformat_memory(c->in.bytes, c->in.size, append, &got,
                                      &OPTION_SETS_USED[set].options, &report);
  /* A memory run has no file to fail on, so even a lines-too-long outcome must report system_error
     0. */
  if (report.result != result || report.system_error != 0)
    fail("memory run's report", c, set, thread);
  if (!same_outcome(result, c->status)) fail("memory run's result", c, set, thread);
  if (c->status == 0 && !same_bytes(&got, &c->out)) fail("memory run's output", c, set, thread);
  free(got.bytes);
}

/* Every case, each thread starting at another one, so that different inputs and options run
 * at the same time. */
static void* run_cases(void* argument) {
  int thread = (int)(size_t)argument;
  int total = input_count * OPTION_SETS;
  for (int k = 0; k < total; ++k) {
    /* Each thread visits every case exactly once but starts a quarter of the way further on. For
       example, with 3 inputs total is 12, so thread 2 starts at 2*12/4 = 6 and goes 6..11, then
       0..5. */
    int index = (k + thread * total / THREADS) % total;
    const struct expected* c = &cases[index / OPTION_SETS][index % OPTION_SETS];
    check_fd_run(c, index % OPTION_SETS, thread);
    check_memory_run(c, index % OPTION_SETS, thread);
  }
  return NULL;
}

/* Takes the first block, then refuses with ENOSPC; counts its calls. */
struct stopping_sink {
  int calls;
};

static int stop_after_first_block(void* context, const void* bytes, size_t size) {
  (void)bytes;
  (void)size;
  struct stopping_sink* sink = context;
  /* The first call is accepted and every later one is refused; the check expects exactly two
     calls, so the run must stop at the first refusal. */
  return ++sink->calls == 1 ? 0 : ENOSPC;
}

static int ignore_bytes(void* context, const void* bytes, size_t size) {
  (void)context;
  (void)bytes;
  (void)size;
  return 0;
}

/* A callback that refuses mid-run ends it as a write error, and is not called again. The
 * largest input is used: it must give more than one block of output. */
static void check_stopped_run(void) {
  /* Set 0 is used only to reach each input's bytes, which are the same in every set. */
  const struct expected* largest = &cases[0][0];
  for (int i = 0; i < input_count; ++i) {
    if (cases[i][0].in.size > largest->in.size) largest = &cases[i][0];
  }
  struct stopping_sink sink = {0};
  struct blokka_report report;
  int result = blokka_reformat_memory(largest->in.bytes, largest->in.size, stop_after_first_block,
                                      &sink, NULL, &report);
  /* NULL options gave the defaults. The callback's ENOSPC must come back as the system error of a
     write failure. */
  if (result != BLOKKA_WRITE_ERROR || report.system_error != ENOSPC || sink.calls != 2) {
    fprintf(stderr, "stopped run: result %d, errno %d, %d calls\n", result, report.system_error,
            sink.calls);
    fail("a refusing callback", largest, 0, -1);
  }
}

struct progress_seen {
  int calls;
  int last;
  /* Starts at 1 and drops to 0 on any percent that is not above the one before, or is above 100.
     last starts at 0, so the first percent must be at least 1. */
  int steady; /* every percent above the one before */
};

static void note_progress(void* context, int percent) {
  struct progress_seen* seen = context;
  if (percent <= seen->last || percent > 100) seen->steady = 0;
  seen->last = percent;
  ++seen->calls;
}

/* The progress callback climbs from 1 to 100 in whole percents, on a buffer and on a file. */
static void check_progress(void) {
  const struct expected* largest = &cases[0][0];
  for (int i = 0; i < input_count; ++i) {
    if (cases[i][0].in.size > largest->in.size) largest = &cases[i][0];
  }
  struct progress_seen memory_seen = {0, 0, 1}, fd_seen = {0, 0, 1};
  struct blokka_options options = {.progress = note_progress, .progress_context = &memory_seen};
  /* The results are ignored, and the report may be NULL: only the progress calls are judged. */
  blokka_reformat_memory(largest->in.bytes, largest->in.size, ignore_bytes, NULL, &options, NULL);
  options.progress_context = &fd_seen;
  int in = open(largest->input, O_RDONLY | O_CLOEXEC);
  int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  blokka_reformat_fd(in, out, &options, NULL);
  close(in);
  close(out);
  /* Both runs must end at 100, and the descriptor run must make as many calls as the memory run,
     which needs at least 50. */
  if (!memory_seen.steady || memory_seen.last != 100 || memory_seen.calls < 50 || !fd_seen.steady ||
      fd_seen.last != 100 || fd_seen.calls != memory_seen.calls) {
    fail("progress", largest, 0, -1);
  }
}

/* The checks before a run: a folder as input, and the input's own file as output. */
static void check_refusals(void) {
  struct blokka_report report;
  int folder = open(work_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (blokka_reformat_fd(folder, out, NULL, &report) != BLOKKA_CANT_OPEN_INPUT ||
      report.system_error != EISDIR) {
    fail("a folder as input", NULL, 0, -1);
  }
  close(folder);
  close(out);
  int in = open(cases[0][0].input, O_RDONLY | O_CLOEXEC);
  /* A second descriptor on the input's own file, opened for appending. The run must refuse it as
     output, and the unchanged size shows that nothing was appended. */
  int same = open(cases[0][0].input, O_WRONLY | O_APPEND | O_CLOEXEC);
  struct stat before, after;
  fstat(in, &before);
  if (blokka_reformat_fd(in, same, NULL, &report) != BLOKKA_CANT_OPEN_OUTPUT ||
      fstat(in, &after) != 0 || after.st_size != before.st_size) {
    fail("the input's own file as output", &cases[0][0], 0, -1);
  }
  close(in);
  close(same);
}

static void check_arguments(void) {
  struct blokka_options too_long = {.short_line_limit = 901};
  struct blokka_options negative = {.short_line_limit = -1};
  struct blokka_report report;
  /* Only the first call receives report, so system_error tells what that call reported. */
  if (blokka_reformat_memory("a\n", 2, ignore_bytes, NULL, &too_long, &report) !=
          BLOKKA_INVALID_ARGUMENT ||
      blokka_reformat_memory("a\n", 2, ignore_bytes, NULL, &negative, NULL) !=
          BLOKKA_INVALID_ARGUMENT ||
      blokka_reformat_memory("a\n", 2, NULL, NULL, NULL, NULL) != BLOKKA_INVALID_ARGUMENT ||
      blokka_reformat_memory(NULL, 2, ignore_bytes, NULL, NULL, NULL) != BLOKKA_INVALID_ARGUMENT ||
      report.system_error != EINVAL) {
    fail("out-of-range arguments", NULL, 0, -1);
  }
  /* A NULL buffer of size 0 counts as empty input rather than an invalid argument. */
  if (blokka_reformat_memory(NULL, 0, ignore_bytes, NULL, NULL, NULL) != BLOKKA_EMPTY_INPUT)
    fail("an empty buffer", NULL, 0, -1);
  if (strcmp(blokka_result_text(BLOKKA_WRITE_ERROR), "Error in writing output file.") != 0 ||
      strcmp(blokka_result_text(0), "Unknown result.") != 0) {
    fail("result texts", NULL, 0, -1);
  }
}

int main(int argc, char** argv) {
  /* Needs the command, the work folder and from one to MAX_INPUTS inputs. */
  if (argc < 4 || argc - 3 > MAX_INPUTS) {
    fprintf(stderr, "usage: threads_test BLOKKA_COMMAND WORK_FOLDER INPUT...\n");
    return 2;
  }
  work_folder = argv[2];
  input_count = argc - 3;
  for (int i = 0; i < input_count; ++i) {
    for (int set = 0; set < OPTION_SETS; ++set) {
      struct expected* c = &cases[i][set];
      char path[4096];
      /* The command's runs happen one after another before any thread starts, each into its own
         expected-INPUT-SET file. */
      snprintf(path, sizeof path, "%s/expected-%d-%d", work_folder, i, set);
      c->input = argv[i + 3];
      c->status = run_command(argv[1], c->input, set, path);
      if (read_file(c->input, &c->in) != 0 || (c->status != 0 && c->status != 3) ||
          (c->status == 0 && read_file(path, &c->out) != 0)) {
        fprintf(stderr, "the command failed on %s (status %d)\n", c->input, c->status);
        return 1;
      }
    }
  }
  pthread_t threads[THREADS];
  /* The thread number travels as a pointer-sized integer. All threads are joined before the
     remaining checks, which run on this thread alone. */
  for (int t = 0; t < THREADS; ++t) pthread_create(&threads[t], NULL, run_cases, (void*)(size_t)t);
  for (int t = 0; t < THREADS; ++t) pthread_join(threads[t], NULL);
  check_stopped_run();
  check_progress();
  check_refusals();
  check_arguments();
  printf("%d inputs, %d option sets, %d threads: %d failures\n", input_count, OPTION_SETS, THREADS,
         failures);
  /* Exits 0 only if no check failed. */
  return failures == 0 ? 0 : 1;
}
