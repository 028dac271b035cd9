// The result boxes of the Work command: a failure's text under one caption, and one box for
// every success. Keeps the captions; the texts are the engine's.
#include "result_box.h"

ResultBox FindResultBox(ResultCode code, OutputFate fate) {
  if (code > 0 && code != RF_EMPTY_INPUT) return {"WBLOKKA", ResultText(code)};
  std::string text = ResultText(code);
  if (const char* told = FateText(code, fate)) text = text + "\n" + told;
  return {"REFORMATTING FAILED", text};
}
