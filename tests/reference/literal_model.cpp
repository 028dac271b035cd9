// Follows the reformatting steps one by one: fgets for lines, sscanf "%s%n" for words, strlen
// for lengths, strcpy for copies, the C library's mbrtowc for the characters of the hyphen rule.
// Deliberately naive, so that it shares no code with the engine but the table of which
// characters are letters: the C library's own classes differ from Unicode's.
#include "literal_model.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "letters.h"

#include "result.h"

namespace {

// The character that the UTF-8 bytes text[0, n) are, exactly, or WEOF.
wint_t CharacterOf(const char* text, size_t n, locale_t utf8) {
  locale_t old = uselocale(utf8);
  mbstate_t state{};
  wchar_t c;
  size_t used = mbrtowc(&c, text, n, &state);
  uselocale(old);
  return used == n && c <= 0x10FFFF ? static_cast<wint_t>(c) : WEOF;
}

// Whether the word ends with a letter and a hyphen: some last 1 to 4 bytes before the hyphen
// are one letter.
bool EndsWithLetterAndHyphen(const std::string& word, locale_t utf8) {
  size_t n = word.size();
  if (n < 2 || word[n - 1] != '-') return false;
  for (size_t size = 1; size <= 4 && size < n; ++size) {
    wint_t c = CharacterOf(word.data() + n - 1 - size, size, utf8);
    if (c != WEOF) return IsLetter(static_cast<char32_t>(c));
  }
  return false;
}

bool StartsWithLowerCaseLetter(const char* text, locale_t utf8) {
  size_t n = strlen(text);
  for (size_t size = 1; size <= 4 && size <= n; ++size) {
    wint_t c = CharacterOf(text, size, utf8);
    if (c != WEOF) return IsLowerCaseLetter(static_cast<char32_t>(c));
  }
  return false;
}

struct Model {
  std::string out;  // output text, one '\n' per line end
  std::string pending;

  void Emit(const char* bytes, size_t n) { out.append(bytes, n); }

  void AppendWord(const char* word) {
    if (pending.empty()) {
      pending = word;
      return;
    }
    Emit(pending.data(), pending.size());
    Emit(" ", 1);
    pending = word;
  }

  // The pending word, which ends with a hyphen, without it and with text's first word after it.
  void JoinWords(const char* text) {
    char word[1024];
    int consumed = 0;
    sscanf(text, "%1023s%n", word, &consumed);
    pending.pop_back();
    pending += word;
    SplitWords(text + consumed);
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
    pending.clear();
    SplitWords(text);
  }

  void EndWordsWithNewline() {
    Emit(pending.data(), pending.size());
    Emit("\n", 1);
  }
};

// Trailing spaces are left on a line without newline.
bool EndsWithHyphen(const char* line) {
  size_t n = strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == ' ')) --n;
  return n > 0 && line[n - 1] == '-';
}

bool HyphenatedAcrossLines(const std::string& pending, const char* next, locale_t utf8) {
  if (!EndsWithLetterAndHyphen(pending, utf8) || !StartsWithLowerCaseLetter(next, utf8)) {
    return false;
  }
  char word[1024];
  sscanf(next, "%1023s", word);
  return pending.size() - 1 + strlen(word) <= 1023;
}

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

int Pass(FILE* in, Model& m, const ReformatOptions& options, locale_t utf8) {
  const int shortMax = options.shortLineLimit + 1;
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
    if (curLen + 100 > 1024) {
      if (!options.keepLongLines) return RF_LINES_TOO_LONG;
      m.Emit(cur, strlen(cur));
      while (strlen(cur) == 0 || cur[strlen(cur) - 1] != '\n') {
        strcpy(cur, next);
        m.Emit(cur, strlen(cur));
        if (!fgets(next, 1024, in)) return RF_DONE;
        TrimLineEnd(next);
      }
      strcpy(cur, next);
      shortAfterLong = 0;
      continue;
    }
    if (shortAfterLong == 1) {
      m.StartWords(cur);
      m.EndWordsWithNewline();
      if (nextLen > shortMax) shortAfterLong = 0;
      strcpy(cur, next);
      continue;
    }
    if (curLen <= shortMax && nextLen <= shortMax) {
      m.Emit(cur, strlen(cur));
      strcpy(cur, next);
      continue;
    }
    m.StartWords(cur);
    bool lastEndsWithHyphen = EndsWithHyphen(cur);
    for (;;) {
      if (next[0] == ' ' || curLen <= shortMax || nextLen <= shortMax) {
        shortAfterLong = 1;
        break;
      }
      if (options.keepLongLines && strlen(next) + 100 > 1024) break;
      if (options.joinHyphens && lastEndsWithHyphen &&
          HyphenatedAcrossLines(m.pending, next, utf8)) {
        m.JoinWords(next);
      } else {
        m.SplitWords(next);
      }
      lastEndsWithHyphen = EndsWithHyphen(next);
      if (!fgets(next, 1024, in)) {
        m.Emit(m.pending.data(), m.pending.size());
        return RF_DONE_IN_RUN;
      }
      if (TrimLineEnd(next) == 0) break;
    }
    m.EndWordsWithNewline();
    if (nextLen > shortMax) shortAfterLong = 0;
    strcpy(cur, next);
  }
}

}  // namespace

LiteralResult LiteralReformat(const std::string& input, const ReformatOptions& options) {
  std::string text = TextModeIn(input);
  if (text.empty()) return {RF_EMPTY_INPUT, ""};
  FILE* in = fmemopen(text.data(), text.size(), "r");
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  Model m;
  int code = Pass(in, m, options, utf8);
  fclose(in);
  if (code < 0) return {code, ""};
  return {code, TextModeOut(m.out)};
}
