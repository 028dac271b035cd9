// The public C interface: turns its structs into the engine's and back, and its callbacks into
// the engine's seams. Keeps nothing; no exception or C++ type crosses it.
#include <cerrno>

#include "blokka.h"
#include "reformat.h"

namespace {

// The C values are the engine's codes, so that a code passes through unchanged.
constexpr bool SameValue(blokka_result c, ResultCode engine) {
  return static_cast<int>(c) == static_cast<int>(engine);
}
// If a C code ever drifts from its engine counterpart the build fails, which is what lets Tell
// return an engine ResultCode as the C result and blokka_result_text cast a C result back
// unchanged.
static_assert(SameValue(BLOKKA_WRITE_ERROR, RF_WRITE_ERROR) &&
              SameValue(BLOKKA_READ_ERROR, RF_READ_ERROR) &&
              SameValue(BLOKKA_LINES_TOO_LONG, RF_LINES_TOO_LONG) &&
              SameValue(BLOKKA_CANT_OPEN_OUTPUT, RF_CANT_OPEN_OUTPUT) &&
              SameValue(BLOKKA_CANT_OPEN_INPUT, RF_CANT_OPEN_INPUT) &&
              SameValue(BLOKKA_DONE_IN_RUN, RF_DONE_IN_RUN) && SameValue(BLOKKA_DONE, RF_DONE) &&
              SameValue(BLOKKA_EMPTY_INPUT, RF_EMPTY_INPUT));
// Tell copies the fate's integer into output_fate, so these three values must match too.
static_assert(BLOKKA_OUTPUT_KEPT == static_cast<int>(OutputFate::KEPT) &&
              BLOKKA_OUTPUT_DELETED == static_cast<int>(OutputFate::DELETED) &&
              BLOKKA_OUTPUT_NOT_DELETED == static_cast<int>(OutputFate::NOT_DELETED));

class CallbackSink final : public ByteSink {
 public:
  CallbackSink(blokka_write_fn write, void* context) : write_(write), context_(context) {}
  bool Write(const char* bytes, size_t count, int* error) override {
    // A zero return means the callback took all count bytes; the engine gets no partial count.
    const int refused = write_(context_, bytes, count);
    if (refused == 0) return true;
    *error = refused > 0 ? refused : EIO;
    return false;
  }

 private:
  blokka_write_fn write_;
  void* context_;
};

// SetPos calls progress_ without a null check, so an instance is handed to the engine only when
// the caller gave a progress callback.
class CallbackProgress final : public ProgressBar {
 public:
  CallbackProgress(blokka_progress_fn progress, void* context)
      : progress_(progress), context_(context) {}
  void SetPos(int percent) override { progress_(context_, percent); }

 private:
  blokka_progress_fn progress_;
  void* context_;
};

// The engine's options for options, or false when they are out of range.
bool TakeOptions(const blokka_options* options, ReformatOptions* taken) {
  // Without options the ReformatOptions defaults stay as constructed.
  if (!options) return true;
  const int limit = options->short_line_limit;
  if (limit < 0 || limit > SHORT_LINE_LIMIT_MAX) return false;
  // A zero limit picks SHORT_LINE_LIMIT; for example -1, or SHORT_LINE_LIMIT_MAX + 1, is refused
  // as a whole, before any flag is read.
  taken->shortLineLimit = limit == 0 ? SHORT_LINE_LIMIT : limit;
  taken->keepLongLines = options->keep_long_lines != 0;
  taken->joinHyphens = options->join_hyphens != 0;
  taken->unixLineEnds = options->unix_line_ends != 0;
  return true;
}

// The report is optional: the result is returned whether or not one is filled.
int Tell(blokka_report* report, int result, const RunReport& run) {
  if (report) {
    report->result = result;
    report->system_error = run.systemError;
    report->output_fate = static_cast<int>(run.fate);
  }
  return result;
}

// Nothing ran, so the report gives EINVAL and the fate of an untouched RunReport.
int Refuse(blokka_report* report) {
  RunReport none;
  none.systemError = EINVAL;
  return Tell(report, BLOKKA_INVALID_ARGUMENT, none);
}

}  // namespace

extern "C" {

int blokka_reformat_fd(int in_fd, int out_fd, const blokka_options* options,
                       blokka_report* report) {
  ReformatOptions taken;
  // Options are checked before either descriptor is used, so a refusal reads and writes nothing.
  if (!TakeOptions(options, &taken)) return Refuse(report);
  CallbackProgress progress(options ? options->progress : nullptr,
                            options ? options->progress_context : nullptr);
  const bool showProgress = options && options->progress;
  RunReport run;
  const ResultCode code =
      ReformatFile(showProgress ? &progress : nullptr, FileEnd::Descriptor(in_fd),
                   FileEnd::Descriptor(out_fd), taken, &run);
  return Tell(report, code, run);
}

int blokka_reformat_memory(const void* in, size_t in_size, blokka_write_fn write,
                           void* write_context, const blokka_options* options,
                           blokka_report* report) {
  ReformatOptions taken;
  // A null input is allowed only with size zero, an empty buffer; a missing write callback is
  // always refused.
  if (!TakeOptions(options, &taken) || !write || (!in && in_size > 0)) return Refuse(report);
  CallbackProgress progress(options ? options->progress : nullptr,
                            options ? options->progress_context : nullptr);
  const bool showProgress = options && options->progress;
  MemorySource source(in, in_size);
  CallbackSink sink(write, write_context);
  RunReport run;
  const ResultCode code = Reformat(showProgress ? &progress : nullptr, source, sink, taken, &run);
  return Tell(report, code, run);
}

const char* blokka_result_text(int result) {
  switch (result) {
    case BLOKKA_INVALID_ARGUMENT:
      return "Invalid argument.";
    case BLOKKA_WRITE_ERROR:
    case BLOKKA_READ_ERROR:
    case BLOKKA_LINES_TOO_LONG:
    case BLOKKA_CANT_OPEN_OUTPUT:
    case BLOKKA_CANT_OPEN_INPUT:
    case BLOKKA_DONE_IN_RUN:
    case BLOKKA_DONE:
    case BLOKKA_EMPTY_INPUT:
      // Only the listed values are cast to ResultCode, so ResultText never gets a value outside
      // the engine's codes; any other integer falls to the default.
      return ResultText(static_cast<ResultCode>(result));
    default:
      return "Unknown result.";
  }
}

const char* blokka_version(void) {
  return BLOKKA_VERSION_TEXT;
}

}  // extern "C"
