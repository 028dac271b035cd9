// The reformatting pass: each line is looked at with the one after it, and copied, joined into
// a paragraph or re-spaced. Keeps nothing beyond the ReformatRun it works in.
#include "reformat_run.h"

#include <utility>

#include "line_rules.h"

ResultCode ReformatRun::Run(ProgressBar* bar, int inFd, int outFd, const ReformatOptions& options,
                            bool* outputStarted, int* systemError) {
  output_.Start(outFd, options.unixLineEnds);
  progress_.Start(bar, inFd);
  reader_.Start(inFd, progress_.StartOffset());
  ResultCode code = Pass(outputStarted);
  if (code > 0 && options.unixLineEnds) output_.EndLastLine();
  if (code > 0 && !output_.Finish()) code = RF_WRITE_ERROR;
  if (code == RF_READ_ERROR) *systemError = reader_.Error();
  if (code == RF_WRITE_ERROR) *systemError = output_.Error();
  return code;
}

ResultCode ReformatRun::Pass(bool* firstLineRead) {
  TextLine lines[2];
  TextLine* cur = &lines[0];
  TextLine* next = &lines[1];

  *firstLineRead = ReadLine(*cur);
  if (!*firstLineRead) return reader_.Failed() ? RF_READ_ERROR : RF_EMPTY_INPUT;
  TrimLineEnd(*cur);
  bool shortAfterLong = false;

  for (;;) {
    if (!ReadLine(*next)) {
      if (reader_.Failed()) return RF_READ_ERROR;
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
    if (curLen > LONG_LINE_MAX) return RF_LINES_TOO_LONG;

    if (shortAfterLong) {
      output_.StartWords(*cur);
      output_.EndWordsWithNewline();
      if (!IsShort(nextLen)) shortAfterLong = false;
      std::swap(cur, next);
      continue;
    }
    if (IsShort(curLen) && IsShort(nextLen)) {
      output_.EmitLine(*cur);
      std::swap(cur, next);
      continue;
    }

    output_.StartWords(*cur);
    for (;;) {
      output_.FlushIfFull();
      if (output_.Failed()) return RF_WRITE_ERROR;
      if (!ContinuesParagraph(*next) || IsShort(curLen) || IsShort(nextLen)) {
        shortAfterLong = true;
        break;
      }
      // The lines that would be split into words one by one with nothing else happening in
      // between go in one call; the line that brings the bar to its next step is left to
      // ReadLine, which moves the bar.
      const char* stretch;
      const size_t length = reader_.TakeLines(
          *next, progress_.NextStep(),
          [](const char* text, size_t count) { return JoinsParagraph(text, count); }, &stretch);
      if (stretch != next->text) output_.SplitWords(*next);
      if (length > 0) output_.SplitWords(stretch, length);
      if (!ReadLine(*next)) {
        if (reader_.Failed()) return RF_READ_ERROR;
        output_.EmitPendingWord();
        return RF_DONE_IN_RUN;
      }
      if (TrimLineEnd(*next) == 0) break;
    }
    output_.EndWordsWithNewline();
    if (!IsShort(nextLen)) shortAfterLong = false;
    std::swap(cur, next);
  }
}
