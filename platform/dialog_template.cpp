// Parses resource-script text into dialog templates and icon references.
// Keeps nothing: each call builds a fresh ResourceScript or reports the first error.
#include "dialog_template.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "win_styles.h"
#include "win_user.h"

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
    if (ca != cb) return false;
  }
  return true;
}

struct SymbolValue {
  std::string_view Name;
  std::uint32_t Value;
};

// clang-format off
constexpr SymbolValue SYMBOLS[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},           {"WS_MINIMIZE", WS_MINIMIZE},
    {"WS_VISIBLE", WS_VISIBLE},       {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", WS_MAXIMIZE},     {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},         {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},       {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},       {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},           {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"DS_SYSMODAL", DS_SYSMODAL},     {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},         {"ES_RIGHT", ES_RIGHT},
    {"ES_MULTILINE", ES_MULTILINE},   {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE},   {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", ES_NOHIDESEL},   {"ES_OEMCONVERT", ES_OEMCONVERT},
    {"ES_READONLY", ES_READONLY},     {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},         {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},             {"SS_NOPREFIX", SS_NOPREFIX},
    {"SBS_HORZ", SBS_HORZ},           {"SBS_VERT", SBS_VERT},
    {"LBS_NOTIFY", LBS_NOTIFY},       {"LBS_SORT", LBS_SORT},
    {"IDOK", IDOK},                   {"IDCANCEL", IDCANCEL},
};
// clang-format on

enum class TokenKind { End, Word, Number, String, Comma, Bar };

struct Token {
  TokenKind Kind = TokenKind::End;
  std::string Text;  // a word as written, or a string with its escapes resolved
  long long Number = 0;
  int Line = 1;
};

class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : text_(text) { Advance(); }

  const Token& Peek() const { return current_; }
  bool Failed() const { return error_.has_value(); }
  ScriptError TakeError() { return std::move(*error_); }

  Token Take() {
    Token token = std::move(current_);
    Advance();
    return token;
  }

  void Fail(int line, std::string message) {
    if (!error_) error_ = ScriptError{line, std::move(message)};
  }

  bool Expect(TokenKind kind, const char* what) {
    if (Failed()) return false;
    if (current_.Kind != kind) {
      Fail(current_.Line, std::string("expected ") + what);
      return false;
    }
    return true;
  }

  bool IsWord(std::string_view word) const {
    return current_.Kind == TokenKind::Word && EqualIgnoringAsciiCase(current_.Text, word);
  }

  std::string ReadString(const char* what) {
    if (!Expect(TokenKind::String, what)) return {};
    return Take().Text;
  }

  int ReadInt(const char* what) {
    if (!Expect(TokenKind::Number, what)) return 0;
    Token token = Take();
    if (token.Number < -32768 || token.Number > 65535) Fail(token.Line, "number out of range");
    return static_cast<int>(token.Number);
  }

  void ReadComma() {
    if (Expect(TokenKind::Comma, "\",\"")) Take();
  }

  // A number or a symbol of SYMBOLS.
  std::uint32_t ReadTerm() {
    if (Failed()) return 0;
    if (current_.Kind == TokenKind::Number) {
      Token token = Take();
      if (token.Number < 0 || token.Number > 0xFFFFFFFFLL) Fail(token.Line, "style out of range");
      return static_cast<std::uint32_t>(token.Number);
    }
    if (current_.Kind == TokenKind::Word) {
      for (const SymbolValue& symbol : SYMBOLS) {
        if (current_.Text == symbol.Name) {
          Take();
          return symbol.Value;
        }
      }
      Fail(current_.Line, "unknown symbol " + current_.Text);
      return 0;
    }
    Fail(current_.Line, "expected a number or a symbol");
    return 0;
  }

  std::uint32_t ReadExpression() {
    std::uint32_t value = ReadTerm();
    while (!Failed() && current_.Kind == TokenKind::Bar) {
      Take();
      value |= ReadTerm();
    }
    return value;
  }

 private:
  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  void Advance() {
    current_ = Token{};
    if (Failed()) return;
    SkipBlanksAndComments();
    current_.Line = line_;
    if (pos_ >= text_.size()) return;
    char c = text_[pos_];
    if (c == ',') {
      current_.Kind = TokenKind::Comma;
      ++pos_;
    } else if (c == '|') {
      current_.Kind = TokenKind::Bar;
      ++pos_;
    } else if (c == '"') {
      ReadStringToken();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      ReadNumberToken();
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < text_.size() &&
             (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
        ++pos_;
      }
      current_.Kind = TokenKind::Word;
      current_.Text = std::string(text_.substr(start, pos_ - start));
    } else {
      Fail(line_, std::string("unexpected character '") + c + "'");
    }
  }

  void ReadNumberToken() {
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    int base = 10;
    if (pos_ + 1 < text_.size() && text_[pos_] == '0' && (text_[pos_ + 1] | 0x20) == 'x') {
      base = 16;
      pos_ += 2;
    }
    std::size_t start = pos_;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    long long value = 0;
    auto [end, code] = std::from_chars(text_.data() + start, text_.data() + pos_, value, base);
    if (start == pos_ || code != std::errc() || end != text_.data() + pos_ ||
        (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])))) {
      Fail(line_, "malformed number");
      return;
    }
    current_.Kind = TokenKind::Number;
    current_.Number = negative ? -value : value;
  }

  void ReadStringToken() {
    ++pos_;
    std::string value;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') {
        Fail(line_, "unterminated string");
        return;
      }
      char c = text_[pos_++];
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          value += '"';
          ++pos_;
          continue;
        }
        break;
      }
      if (c == '\\') {
        if (pos_ >= text_.size()) {
          Fail(line_, "unterminated string");
          return;
        }
        char e = text_[pos_++];
        switch (e) {
          case 'r':
            value += '\r';
            break;
          case 'n':
            value += '\n';
            break;
          case 't':
            value += '\t';
            break;
          case '\\':
            value += '\\';
            break;
          case '"':
            value += '"';
            break;
          default:
            Fail(line_, std::string("unknown escape \\") + e);
            return;
        }
        continue;
      }
      value += c;
    }
    current_.Kind = TokenKind::String;
    current_.Text = std::move(value);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Token current_;
  std::optional<ScriptError> error_;
};

ResourceName ReadResourceName(ScriptReader& reader) {
  ResourceName name;
  if (reader.Peek().Kind == TokenKind::Number) {
    int line = reader.Peek().Line;
    name.Number = reader.ReadInt("a resource number");
    if (name.Number < 0) reader.Fail(line, "negative resource number");
  } else if (reader.Expect(TokenKind::Word, "a resource name")) {
    name.Text = reader.Take().Text;
  }
  return name;
}

void ReadRectangle(ScriptReader& reader, int& x, int& y, int& cx, int& cy) {
  x = reader.ReadInt("x");
  reader.ReadComma();
  y = reader.ReadInt("y");
  reader.ReadComma();
  cx = reader.ReadInt("width");
  reader.ReadComma();
  cy = reader.ReadInt("height");
}

ControlTemplate ReadControl(ScriptReader& reader) {
  ControlTemplate control;
  control.Text = reader.ReadString("the control's text");
  reader.ReadComma();
  if (reader.Peek().Kind == TokenKind::Word) {
    control.Id = static_cast<int>(reader.ReadTerm());
  } else {
    control.Id = reader.ReadInt("the control's id");
  }
  reader.ReadComma();
  control.ClassName = reader.ReadString("the control's class");
  reader.ReadComma();
  control.Style = reader.ReadExpression();
  reader.ReadComma();
  ReadRectangle(reader, control.X, control.Y, control.Cx, control.Cy);
  return control;
}

void ReadDialog(ScriptReader& reader, DialogTemplate& dialog) {
  ReadRectangle(reader, dialog.X, dialog.Y, dialog.Cx, dialog.Cy);
  while (!reader.Failed() && !reader.IsWord("BEGIN")) {
    int line = reader.Peek().Line;
    if (reader.IsWord("STYLE")) {
      reader.Take();
      dialog.Style = reader.ReadExpression();
    } else if (reader.IsWord("CLASS")) {
      reader.Take();
      dialog.ClassName = reader.ReadString("a class name");
    } else if (reader.IsWord("CAPTION")) {
      reader.Take();
      dialog.Caption = reader.ReadString("a caption");
    } else if (reader.IsWord("FONT")) {
      reader.Take();
      dialog.FontPointSize = reader.ReadInt("a point size");
      reader.ReadComma();
      dialog.FontFace = reader.ReadString("a font name");
      if (dialog.FontPointSize <= 0) reader.Fail(line, "font size must be positive");
    } else {
      reader.Fail(line, "expected STYLE, CLASS, CAPTION, FONT or BEGIN");
    }
  }
  if (reader.Failed()) return;
  reader.Take();
  while (!reader.Failed() && !reader.IsWord("END")) {
    if (!reader.IsWord("CONTROL")) {
      reader.Fail(reader.Peek().Line, "expected CONTROL or END");
      return;
    }
    reader.Take();
    dialog.Controls.push_back(ReadControl(reader));
  }
  if (!reader.Failed()) reader.Take();
}

}  // namespace

bool ResourceName::Matches(const ResourceName& other) const {
  if (Number >= 0 || other.Number >= 0) return Number == other.Number;
  return EqualIgnoringAsciiCase(Text, other.Text);
}

const DialogTemplate* ResourceScript::FindDialog(const ResourceName& name) const {
  for (const DialogTemplate& dialog : Dialogs) {
    if (dialog.Name.Matches(name)) return &dialog;
  }
  return nullptr;
}

const IconReference* ResourceScript::FindIcon(const ResourceName& name) const {
  for (const IconReference& icon : Icons) {
    if (icon.Name.Matches(name)) return &icon;
  }
  return nullptr;
}

ScriptParse ParseResourceScript(std::string_view text) {
  ScriptReader reader(text);
  ResourceScript script;
  while (!reader.Failed() && reader.Peek().Kind != TokenKind::End) {
    int line = reader.Peek().Line;
    ResourceName name = ReadResourceName(reader);
    if (reader.Failed()) break;
    if (reader.IsWord("DIALOG")) {
      reader.Take();
      DialogTemplate dialog;
      dialog.Name = std::move(name);
      ReadDialog(reader, dialog);
      if (script.FindDialog(dialog.Name)) reader.Fail(line, "dialog defined twice");
      script.Dialogs.push_back(std::move(dialog));
    } else if (reader.IsWord("ICON")) {
      reader.Take();
      IconReference icon{std::move(name), reader.ReadString("an icon file name")};
      if (script.FindIcon(icon.Name)) reader.Fail(line, "icon defined twice");
      script.Icons.push_back(std::move(icon));
    } else {
      reader.Fail(reader.Peek().Line, "expected DIALOG or ICON");
    }
  }
  if (reader.Failed()) return ScriptParse{ResourceScript{}, reader.TakeError()};
  return ScriptParse{std::move(script), std::nullopt};
}
