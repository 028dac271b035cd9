// Follows the reformatting steps one by one: fgets for lines, sscanf "%s%n" for words, strlen
// for lengths, strcpy for copies. Deliberately naive, so that it shares no code with the engine.
#include "literal_model.h"

#include <cstdio>
#include <cstring>

#include "result.h"

namespace {

struct Model {
  std::string out;  // output text, one '\n' per line end
  char pending[1024] = "";

  void Emit(const char* bytes, size_t n) { out.append(bytes, n); }

  void AppendWord(const char* word) {
    if (pending[0] == '\0') {
      strcpy(pending, word);
      return;
    }
    Emit(pending, strlen(pending));
    Emit(" ", 1);
    strcpy(pending, word);
  }

  void SplitWords(const char* text) {
    char word[1024];
    int consumed = 0;
    while (sscanf(text, "%1023s%n", word, &consumed) == 1) {
      text += consumed;
      AppendWord(word);
    }
  }

  void StartWords(const char* text) {
    pending[0] = '\0';
    SplitWords(text);
  }

  void EndWordsWithNewline() {
    Emit(pending, strlen(pending));
    Emit("\n", 1);
  }
};

int TrimLineEnd(char* line) {
  if (line[0] == '\0' || line[0] == '\n') return 0;
  size_t n = strlen(line);
  if (line[n - 1] != '\n') return 0;
  size_t end = n - 1;
  while (end > 0 && line[end - 1] == ' ') --end;
  line[end] = '\n';
  line[end + 1] = '\0';
  return end > 0 ? 1 : 0;
}

std::string TextModeIn(const std::string& raw) {
  std::string text;
  for (char c : raw) {
    if (c == 0x1A) break;
    if (c != '\r') text += c;
  }
  return text;
}

std::string TextModeOut(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

int Pass(FILE* in, Model& m) {
  char cur[1024], next[1024];
  if (!fgets(cur, 1024, in)) return RF_EMPTY_INPUT;
  TrimLineEnd(cur);
  int shortAfterLong = 0;
  for (;;) {
    if (!fgets(next, 1024, in)) {
      m.Emit(cur, strlen(cur));
      return RF_DONE;
    }
    TrimLineEnd(next);
    if (cur[0] == '\n') {
      strcpy(cur, next);
      m.Emit("\n", 1);
      shortAfterLong = 0;
      continue;
    }
    int curLen = static_cast<int>(strlen(cur));
    int nextLen = static_cast<int>(strlen(next));
    if (curLen + 100 > 1024) return RF_LINES_TOO_LONG;
    if (shortAfterLong == 1) {
      m.StartWords(cur);
      m.EndWordsWithNewline();
      if (nextLen > 50) shortAfterLong = 0;
      strcpy(cur, next);
      continue;
    }
    if (curLen <= 50 && nextLen <= 50) {
      m.Emit(cur, strlen(cur));
      strcpy(cur, next);
      continue;
    }
    m.StartWords(cur);
    for (;;) {
      if (next[0] == ' ' || curLen <= 50 || nextLen <= 50) {
        shortAfterLong = 1;
        break;
      }
      m.SplitWords(next);
      if (!fgets(next, 1024, in)) {
        m.Emit(m.pending, strlen(m.pending));
        return RF_DONE_IN_RUN;
      }
      if (TrimLineEnd(next) == 0) break;
    }
    m.EndWordsWithNewline();
    if (nextLen > 50) shortAfterLong = 0;
    strcpy(cur, next);
  }
}

}  // namespace

LiteralResult LiteralReformat(const std::string& input) {
  std::string text = TextModeIn(input);
  if (text.empty()) return {RF_EMPTY_INPUT, ""};
  FILE* in = fmemopen(text.data(), text.size(), "r");
  Model m;
  int code = Pass(in, m);
  fclose(in);
  if (code < 0) return {code, ""};
  return {code, TextModeOut(m.out)};
}
