// Follows the reformatting steps one by one: the text decoded into characters first, lines read
// a character at a time, sscanf "%s%n" for words, strcpy for copies. Deliberately naive, so that
// it shares no code with the engine but the table of which characters are letters (the C
// library's own classes differ from Unicode's).
#include "literal_model.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "letters.h"
#include "result.h"

namespace {

// A line's bytes take at most 4 for each of its 1023 characters.
constexpr int BYTES = 4 * 1023 + 1;

// The well-formed UTF-8 sequences of RFC 3629, by their first byte: the range of the second
// byte; every further byte is 80..BF.
struct SequenceRow {
  unsigned char firstLow, firstHigh;
  int bytes;
  unsigned char secondLow, secondHigh;
};
constexpr SequenceRow SEQUENCES[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The bytes of the character at text[at]: a well-formed sequence, or else the one byte.
int CharacterBytes(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (const SequenceRow& row : SEQUENCES) {
    if (byte(at) < row.firstLow || byte(at) > row.firstHigh) continue;
    if (at + static_cast<size_t>(row.bytes) > text.size()) return 1;
    if (byte(at + 1) < row.secondLow || byte(at + 1) > row.secondHigh) return 1;
    for (int k = 2; k < row.bytes; ++k) {
      if (byte(at + static_cast<size_t>(k)) < 0x80 || byte(at + static_cast<size_t>(k)) > 0xBF) {
        return 1;
      }
    }
    return row.bytes;
  }
  return 1;
}

// The character that the bytes text[0, n) are as one well-formed sequence, exactly, or -1.
long CharacterOf(const char* text, size_t n) {
  const std::string bytes(text, n);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (n == 1) return byte(0) < 0x80 ? byte(0) : -1;
  if (n == 0 || CharacterBytes(bytes, 0) != static_cast<int>(n)) return -1;
  long c = byte(0) & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) c = c << 6 | (byte(i) & 0x3F);
  return c;
}

// Whether the word ends with a letter and a hyphen: some last 1 to 4 bytes before the hyphen
// are one letter.
bool EndsWithLetterAndHyphen(const std::string& word) {
  size_t n = word.size();
  if (n < 2 || word[n - 1] != '-') return false;
  for (size_t size = 1; size <= 4 && size < n; ++size) {
    long c = CharacterOf(word.data() + n - 1 - size, size);
    if (c >= 0) return IsLetter(static_cast<char32_t>(c));
  }
  return false;
}

bool StartsWithLowerCaseLetter(const char* text) {
  size_t n = strlen(text);
  for (size_t size = 1; size <= 4 && size <= n; ++size) {
    long c = CharacterOf(text, size);
    if (c >= 0) return IsLowerCaseLetter(static_cast<char32_t>(c));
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
    char word[BYTES];
    int consumed = 0;
    sscanf(text, "%4092s%n", word, &consumed);
    pending.pop_back();
    pending += word;
    SplitWords(text + consumed);
  }

  void SplitWords(const char* text) {
    char word[BYTES];
    int consumed = 0;
    while (sscanf(text, "%4092s%n", word, &consumed) == 1) {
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

bool HyphenatedAcrossLines(const std::string& pending, const char* next) {
  if (!EndsWithLetterAndHyphen(pending) || !StartsWithLowerCaseLetter(next)) {
    return false;
  }
  char word[BYTES];
  sscanf(next, "%4092s", word);
  return pending.size() - 1 + strlen(word) <= 4092;
}

// A line as read: its text up to its first NUL, as a C string, and the characters of that text;
// start is where in the input its first character lies.
struct Line {
  char text[BYTES] = "";
  int length = 0;
  size_t start = 0;
};

int TrimLineEnd(Line& line) {
  if (line.text[0] == '\0' || line.text[0] == '\n') return 0;
  size_t n = strlen(line.text);
  if (line.text[n - 1] != '\n') return 0;
  size_t end = n - 1;
  while (end > 0 && line.text[end - 1] == ' ') {
    --end;
    --line.length;
  }
  line.text[end] = '\n';
  line.text[end + 1] = '\0';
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

std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    const int bytes = CharacterBytes(text, at);
    characters.push_back(text.substr(at, static_cast<size_t>(bytes)));
    at += static_cast<size_t>(bytes);
  }
  return characters;
}

// A line read of a buffer of 1024 characters: up to the newline, or 1023 characters. Its
// text ends at its first NUL.
struct Input {
  std::vector<std::string> characters;
  size_t next = 0;

  bool ReadLine(Line& line) {
    if (next == characters.size()) return false;
    line.start = next;
    std::string text;
    int length = 0;
    bool nul = false;
    for (int read = 0; read < 1023 && next < characters.size();) {
      const std::string& c = characters[next++];
      ++read;
      if (c == std::string(1, '\0')) nul = true;
      if (!nul) {
        text += c;
        ++length;
      }
      if (c == "\n") break;
    }
    strcpy(line.text, text.c_str());
    line.length = length;
    return true;
  }

  // The whole input line from the character at start on, however many reads it takes, up to and
  // with its newline: its text ends at its first NUL, and otherwise loses the spaces before its
  // newline. Reading goes on after it.
  std::string ReadWholeLine(size_t start) {
    std::string text;
    bool nul = false, newline = false;
    for (next = start; next < characters.size() && !newline;) {
      const std::string& c = characters[next++];
      if (c == std::string(1, '\0')) nul = true;
      newline = c == "\n";
      if (!nul && !newline) text += c;
    }
    if (nul || !newline) return text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  }
};

std::string TextModeOut(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

int Pass(Input& in, Model& m, const ReformatOptions& options) {
  const int shortMax = options.shortLineLimit + 1;
  Line cur, next;
  if (!in.ReadLine(cur)) return RF_EMPTY_INPUT;
  TrimLineEnd(cur);
  int shortAfterLong = 0;
  for (;;) {
    if (!in.ReadLine(next)) {
      m.Emit(cur.text, strlen(cur.text));
      return RF_DONE;
    }
    TrimLineEnd(next);
    if (cur.text[0] == '\n') {
      cur = next;
      m.Emit("\n", 1);
      shortAfterLong = 0;
      continue;
    }
    int curLen = cur.length;
    int nextLen = next.length;
    if (curLen + 100 > 1024) {
      if (!options.keepLongLines) return RF_LINES_TOO_LONG;
      // Kept from the piece that was measured to the end of its line, the next line read anew.
      const std::string whole = in.ReadWholeLine(cur.start);
      m.Emit(whole.data(), whole.size());
      if (!in.ReadLine(cur)) return RF_DONE;
      TrimLineEnd(cur);
      shortAfterLong = 0;
      continue;
    }
    if (shortAfterLong == 1) {
      m.StartWords(cur.text);
      m.EndWordsWithNewline();
      if (nextLen > shortMax) shortAfterLong = 0;
      cur = next;
      continue;
    }
    if (curLen <= shortMax && nextLen <= shortMax) {
      m.Emit(cur.text, strlen(cur.text));
      cur = next;
      continue;
    }
    m.StartWords(cur.text);
    bool lastEndsWithHyphen = EndsWithHyphen(cur.text);
    for (;;) {
      if (next.text[0] == ' ' || curLen <= shortMax || nextLen <= shortMax) {
        shortAfterLong = 1;
        break;
      }
      if (options.keepLongLines && next.length + 100 > 1024) break;
      if (options.joinHyphens && lastEndsWithHyphen &&
          HyphenatedAcrossLines(m.pending, next.text)) {
        m.JoinWords(next.text);
      } else {
        m.SplitWords(next.text);
      }
      lastEndsWithHyphen = EndsWithHyphen(next.text);
      if (!in.ReadLine(next)) {
        m.Emit(m.pending.data(), m.pending.size());
        return RF_DONE_IN_RUN;
      }
      if (TrimLineEnd(next) == 0) break;
    }
    m.EndWordsWithNewline();
    if (nextLen > shortMax) shortAfterLong = 0;
    cur = next;
  }
}

}  // namespace

LiteralResult LiteralReformat(const std::string& input, const ReformatOptions& options) {
  std::string text = TextModeIn(input);
  if (text.empty()) return {RF_EMPTY_INPUT, ""};
  Input in{Characters(text)};
  Model m;
  int code = Pass(in, m, options);
  if (code < 0) return {code, ""};
  return {code, TextModeOut(m.out)};
}
