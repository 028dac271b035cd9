// The result boxes of the Work command: a failure's text under one caption, and one box for
// every success. Keeps the captions; the texts are the engine's.
#include "result_box.h"

ResultBox FindResultBox(ResultCode code) {
  return {code < 0 ? "REFORMATTING FAILED" : "WBLOKKA", ResultText(code)};
}
