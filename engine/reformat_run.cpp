// The reformatting pass: each line is looked at with the one after it, and copied, joined into
// a paragraph or re-spaced. Keeps nothing beyond the ReformatRun it works in.
#include "reformat_run.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "line_rules.h"
#include "overlapped_ends.h"

ResultCode ReformatRun::Run(ProgressBar* bar, ByteSource& source, ByteSink& sink,
                            const ReformatOptions& options, bool* outputStarted, int* systemError) {
  ChooseScans();
  options_ = options;
  progress_.Start(bar, source);
  // The kernel's copies of the bytes go on beside the pass where a thread can take them.
  OverlappedEnds ends(source, sink, WordOutput::STREAM_ROOM, LineReader::END_BYTE);
  if (options.overlapEnds) ends.Start();
  output_.Start(ends.Sink(), options.unixLineEnds);
  reader_.Start(ends.Source(), progress_.StartOffset());
  // Each choice of the rules that change the pass gets its own copy of it, so that the
  // window's run tests nothing it does not use, line by line.
  const auto pass =
      options.keepLongLines
          ? (options.joinHyphens ? &ReformatRun::Pass<true, true> : &ReformatRun::Pass<true, false>)
          : (options.joinHyphens ? &ReformatRun::Pass<false, true>
                                 : &ReformatRun::Pass<false, false>);
  ResultCode code = (this->*pass)(outputStarted);
  if (code > 0 && options.unixLineEnds) output_.EndLastLine();
  if (code > 0 && !output_.Finish()) code = RF_WRITE_ERROR;
  ends.StopReading();
  if (code == RF_READ_ERROR) *systemError = reader_.Error();
  if (code == RF_WRITE_ERROR) *systemError = output_.Error();
  // A write behind the run may fail after the pass handed over its last bytes, or after the
  // pass met a failure of its own further on. On one thread that write would have failed
  // first, so its failure is the run's.
  if (int error; !ends.FinishWriting(&error) && code != RF_WRITE_ERROR) {
    code = RF_WRITE_ERROR;
    *systemError = error;
  }
  return code;
}

template <bool KEEP_LONG, bool JOIN_HYPHENS>
inline bool ReformatRun::JoinLines(TextLine& next, bool afterHyphen) {
  const bool rejoin = JOIN_HYPHENS && afterHyphen &&
                      RejoinsHyphenatedWord(output_.PendingWord(), output_.PendingLength(),
                                            next.text, static_cast<size_t>(next.length));
  if (rejoin) output_.SplitWordsOntoPending(next);
  // The line that may end with a hyphen goes alone: the line after it is decided on its own.
  if (JOIN_HYPHENS && MayEndWithHyphen(next)) {
    if (!rejoin) output_.SplitWords(next);
    return true;
  }
  // The lines that would be split into words one by one with nothing else happening in between
  // go in one call; the line that brings the bar to its next step is left to ReadLine, which
  // moves the bar. With the options on, the lines they would decide otherwise are left to it
  // too: a long line by the length limit, which costs no test of its own.
  const char* stretch;
  const size_t length = reader_.TakeLines(
      next, progress_.NextStep(), KEEP_LONG ? LONG_LINE_MAX : SIZE_MAX,
      [](const char* text, size_t count) {
        return JoinsParagraph(text, count) &&
               !(JOIN_HYPHENS && InputLineMayEndWithHyphen(text, count));
      },
      &stretch);
  if (stretch == next.text) {
    // The stretch begins with next, whose words went already when it was rejoined.
    const size_t skip = rejoin ? static_cast<size_t>(next.length) : 0;
    output_.SplitWords(stretch + skip, length - skip);
  } else {
    if (!rejoin) output_.SplitWords(next);
    if (length > 0) output_.SplitWords(stretch, length);
  }
  return false;
}

template <bool KEEP_LONG, bool JOIN_HYPHENS>
ResultCode ReformatRun::Pass(bool* firstLineRead) {
  TextLine lines[2];
  TextLine* cur = &lines[0];
  TextLine* next = &lines[1];
  const int shortMax = ShortLineMax(options_.shortLineLimit);

  const LineRead first = ReadLine(*cur);
  *firstLineRead = first == LineRead::LINE;
  if (first == LineRead::END) return RF_EMPTY_INPUT;
  if (first == LineRead::FAILED) return RF_READ_ERROR;
  TrimLineEnd(*cur);
  bool shortAfterLong = false;

  for (;;) {
    if (const LineRead read = ReadLine(*next); read != LineRead::LINE) {
      if (read == LineRead::FAILED) return RF_READ_ERROR;
      output_.EmitLine(*cur);
      return RF_DONE;
    }
    TrimLineEnd(*next);
    output_.FlushIfFull();
    if (output_.Failed()) return RF_WRITE_ERROR;

    if (cur->text[0] == '\n') {
      std::swap(cur, next);
      output_.EmitNewline();
      shortAfterLong = false;
      continue;
    }

    // Measured here once; a joined run keeps deciding with these two values.
    const int curLen = LineLength(*cur);
    const int nextLen = LineLength(*next);
    if (curLen > LONG_LINE_MAX) {
      if (!KEEP_LONG) return RF_LINES_TOO_LONG;
      ResultCode end;
      if (!KeepLongLine(cur, next, &end)) return end;
      std::swap(cur, next);
      shortAfterLong = false;
      continue;
    }

    if (shortAfterLong) {
      output_.StartWords(*cur);
      output_.EndWordsWithNewline();
      if (!IsShort(nextLen, shortMax)) shortAfterLong = false;
      std::swap(cur, next);
      continue;
    }
    if (IsShort(curLen, shortMax) && IsShort(nextLen, shortMax)) {
      output_.EmitLine(*cur);
      std::swap(cur, next);
      continue;
    }

    output_.StartWords(*cur);
    bool afterHyphen = JOIN_HYPHENS && MayEndWithHyphen(*cur);
    for (;;) {
      output_.FlushIfFull();
      if (output_.Failed()) return RF_WRITE_ERROR;
      if (!ContinuesParagraph(*next) || IsShort(curLen, shortMax) || IsShort(nextLen, shortMax)) {
        shortAfterLong = true;
        break;
      }
      // A line too long for the rules is kept whole, apart from the paragraph.
      if (KEEP_LONG && LineLength(*next) > LONG_LINE_MAX) break;
      afterHyphen = JoinLines<KEEP_LONG, JOIN_HYPHENS>(*next, afterHyphen);
      if (const LineRead read = ReadLine(*next); read != LineRead::LINE) {
        if (read == LineRead::FAILED) return RF_READ_ERROR;
        output_.EmitPendingWord();
        return RF_DONE_IN_RUN;
      }
      if (TrimLineEnd(*next) == 0) break;
    }
    output_.EndWordsWithNewline();
    if (!IsShort(nextLen, shortMax)) shortAfterLong = false;
    std::swap(cur, next);
  }
}

namespace {

// Emits count spaces, a block at a time: spaces held back may span several pieces of a line.
void EmitSpaces(WordOutput& output, size_t count) {
  char spaces[64];
  memset(spaces, ' ', sizeof spaces);
  for (; count > sizeof spaces; count -= sizeof spaces) output.EmitBytes(spaces, sizeof spaces);
  output.EmitBytes(spaces, count);
}

}  // namespace

bool ReformatRun::KeepLongLine(TextLine*& cur, TextLine*& next, ResultCode* end) {
  // The spaces that end the pieces emitted so far: they go out only when text follows them in
  // a later piece, not when the line's newline does.
  size_t heldSpaces = 0;
  // Once a NUL has ended the line's text, its later pieces are read and dropped.
  bool hidden = false;
  const auto keep = [&](const TextLine& piece) {
    if (hidden) return;
    if (GoesOnInNextRead(piece) && !CutAtNul(piece)) {
      size_t text = static_cast<size_t>(piece.length);
      while (text > 0 && piece.text[text - 1] == ' ') --text;
      if (text > 0) {
        EmitSpaces(output_, heldSpaces);
        output_.EmitBytes(piece.text, text);
        heldSpaces = 0;
      }
      heldSpaces += static_cast<size_t>(piece.length) - text;
      return;
    }
    // The last piece comes trimmed: a lone newline is what is left of spaces before it.
    if (piece.length != 1 || piece.text[0] != '\n') EmitSpaces(output_, heldSpaces);
    heldSpaces = 0;
    output_.EmitLine(piece);
    // Nothing more of the line shows: this piece was its last, or a NUL ended its text.
    hidden = true;
  };
  for (;;) {
    keep(*cur);
    if (!GoesOnInNextRead(*cur)) return true;
    std::swap(cur, next);
    if (const LineRead read = ReadLine(*next); read != LineRead::LINE) {
      if (read == LineRead::FAILED) {
        *end = RF_READ_ERROR;
        return false;
      }
      // A piece at the input's end has no newline after it to lose its spaces to.
      keep(*cur);
      EmitSpaces(output_, heldSpaces);
      *end = RF_DONE;
      return false;
    }
    TrimLineEnd(*next);
    output_.FlushIfFull();
    if (output_.Failed()) {
      *end = RF_WRITE_ERROR;
      return false;
    }
  }
}
