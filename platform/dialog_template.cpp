// Parses resource-script text, with the headers it includes, into dialog templates and icons.
// Keeps nothing: each call defines its names afresh and builds a new script or its first error.
#include "dialog_template.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "ascii_case.h"
#include "win_styles.h"
#include "win_user.h"

namespace {

// One entry of the built-in name table: a name as written in a script and the number it stands
// for.
struct SymbolValue {
  std::string_view Name;
  std::uint32_t Value;
};

// The names a script may use without defining them: every style of win_styles.h, and the ids
// of the two standard buttons.
#define STYLE_SYMBOL(name, value) {#name, name},
// STYLE_SYMBOL turns each WIN_STYLES entry into its name as a string and its value.
// Definitions::Find searches this table in order, and only after the script's own #define values.
constexpr SymbolValue SYMBOLS[] = {
    WIN_STYLES(STYLE_SYMBOL){"IDOK", IDOK},
    {"IDCANCEL", IDCANCEL},
};
#undef STYLE_SYMBOL

// End marks the end of the text and also every token after a failure, so parsing loops stop on it.
enum class TokenKind { End, Word, Number, String, Comma, Bar };

// Line is where the token begins and goes into error messages. Number holds the value of a Number
// token, including a name defined as a number.
struct Token {
  TokenKind Kind = TokenKind::End;
  std::string Text;  // a word or a name as written, or a string with its escapes resolved
  long long Number = 0;
  int Line = 1;
};

// A whole number as written: decimal or 0x hexadecimal, with an optional minus sign.
std::optional<long long> ParseNumber(std::string_view text) {
  // Example: "-0x1F" drops the sign, takes base 16 from the prefix and parses "1F" to 31,
  // returning -31.
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  // The "| 0x20" lowers an ASCII letter, so 0x and 0X both select base 16. Requiring more than two
  // characters leaves a bare "0x" in base 10, where it fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] | 0x20) == 'x') {
    base = 16;
    text.remove_prefix(2);
  }
  long long value = 0;
  auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Fails on an empty digit string, on overflow of long long, and on any character that from_chars
  // leaves unread, so "12ab" is not a number.
  if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

// Letters, digits and underscores, not starting with a digit. Directives use this to tell a name
// from a malformed number.
bool IsName(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// What the directives of a script and of the files it includes have set so far.
struct Definitions {
  // The std::less<> comparators let lookups take a string_view without building a std::string.
  std::map<std::string, long long, std::less<>> Values;
  std::map<std::string, std::string, std::less<>> Texts;  // names that stand for a string
  // Files already included: a second #include of the same name is skipped.
  std::set<std::string, std::less<>> Included;
  // Points at the reader passed to ParseResourceScript, which lives for the whole parse.
  const IncludeReader* ReadInclude = nullptr;

  // The script's own definitions are checked before the built-in table, though Define refuses to
  // give a built-in name a different value.
  std::optional<long long> Find(std::string_view name) const {
    auto defined = Values.find(name);
    if (defined != Values.end()) return defined->second;
    for (const SymbolValue& symbol : SYMBOLS) {
      if (symbol.Name == name) return symbol.Value;
    }
    return std::nullopt;
  }

  const std::string* FindText(std::string_view name) const {
    auto defined = Texts.find(name);
    return defined == Texts.end() ? nullptr : &defined->second;
  }
};

// Tokenizer with one token of lookahead over one text, the script or an included header. All
// readers of one parse share a Definitions. The first error sticks, and from then on every token
// is End, so callers may keep reading and test Failed once.
class ScriptReader {
 public:
  // file: the included file's name, empty for the script itself.
  ScriptReader(std::string_view text, std::string file, Definitions& definitions)
      : text_(text), file_(std::move(file)), definitions_(definitions) {
    // Reads the first token at once. For a header this consumes every directive, since directives
    // are handled while skipping ahead to a token.
    Advance();
  }

  const Token& Peek() const { return current_; }
  bool Failed() const { return error_.has_value(); }
  ScriptError TakeError() { return std::move(*error_); }

  Token Take() {
    Token token = std::move(current_);
    Advance();
    return token;
  }

  // Keeps only the first error, so later complaints that follow from it do not replace it.
  void Fail(int line, std::string message) {
    if (!error_) error_ = ScriptError{file_, line, std::move(message)};
  }

  // Checks without consuming; callers Take the token when this returns true.
  bool Expect(TokenKind kind, const char* what) {
    if (Failed()) return false;
    if (current_.Kind != kind) {
      Fail(current_.Line, std::string("expected ") + what);
      return false;
    }
    return true;
  }

  // Keywords such as DIALOG or BEGIN match in any letter case.
  bool IsWord(std::string_view word) const {
    return current_.Kind == TokenKind::Word && EqualIgnoringAsciiCase(current_.Text, word);
  }

  std::string ReadString(const char* what) {
    if (!Expect(TokenKind::String, what)) return {};
    return Take().Text;
  }

  // A number, or a name that stands for one.
  long long ReadNumber(const char* what) {
    // A Word here is a name with no definition, so the error names it instead of giving only the
    // expectation.
    if (!Failed() && current_.Kind == TokenKind::Word) {
      Fail(current_.Line, "unknown name " + current_.Text);
    }
    if (!Expect(TokenKind::Number, what)) return 0;
    return Take().Number;
  }

  int ReadInt(const char* what) {
    int line = current_.Line;
    long long value = ReadNumber(what);
    // Accepts both signed and unsigned 16-bit values, from -32768 up to 65535.
    if (value < -32768 || value > 65535) Fail(line, "number out of range");
    return static_cast<int>(value);
  }

  void ReadComma() {
    if (Expect(TokenKind::Comma, "\",\"")) Take();
  }

  // A style term: a number, or a name that stands for one, of at most 32 bits.
  std::uint32_t ReadTerm() {
    int line = current_.Line;
    long long term = ReadNumber("a number or a name");
    // A negative term, or one wider than 32 bits, fails and is reported at the line where the term
    // began.
    if (term < 0 || term > 0xFFFFFFFFLL) Fail(line, "style out of range");
    return static_cast<std::uint32_t>(term);
  }

  std::uint32_t ReadExpression() {
    std::uint32_t value = ReadTerm();
    // Terms joined by '|' are ORed: WS_CHILD | 0x1 gives WS_CHILD's bits plus bit 0.
    while (!Failed() && current_.Kind == TokenKind::Bar) {
      Take();
      value |= ReadTerm();
    }
    return value;
  }

 private:
  // Counts lines and clears tokenOnLine_ at each newline, drops "//" comments up to the line's
  // end, and runs directives that begin a line.
  void SkipBlanksAndComments() {
    while (!Failed() && pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
        tokenOnLine_ = false;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '#' && !tokenOnLine_) {
        // A '#' after a token on the same line is left for Advance, which fails on it as an
        // unexpected character.
        ReadDirective();
      } else {
        return;
      }
    }
  }

  // A line from "#" to its end, a "//" comment left out.
  void ReadDirective() {
    // find returns npos when the last line has no newline; min turns that into the text's end.
    std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    std::string_view rest = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end;
    // Cuts a trailing comment; with none, find gives npos and the whole rest is kept.
    rest = rest.substr(0, rest.find("//"));
    std::vector<std::string_view> words;
    // Splits on blanks, so a value or file name holding a blank becomes extra words and fails the
    // checks below.
    for (std::size_t i = 0; i < rest.size();) {
      std::size_t start = rest.find_first_not_of(" \t\r", i);
      if (start == std::string_view::npos) break;
      i = std::min(rest.find_first_of(" \t\r", start), rest.size());
      words.push_back(rest.substr(start, i - start));
    }
    if (!words.empty() && words[0] == "pragma") return;
    // Example: #include "ids.h" splits into include and "ids.h" with its quotes, which are
    // stripped before Include. An empty name between the quotes fails.
    if (words.size() == 2 && words[0] == "include" && words[1].size() > 2 &&
        words[1].front() == '"' && words[1].back() == '"') {
      Include(words[1].substr(1, words[1].size() - 2));
    } else if (words.size() == 3 && words[0] == "define" && IsName(words[1])) {
      Define(words[1], words[2]);
    } else {
      Fail(line_, "expected #include \"file\", #define NAME value or #pragma");
    }
  }

  // A quoted value defines a string; any other value must be a number or an already known name.
  // Redefining a name with the same value is allowed, with another value it fails, and a name
  // cannot be both a string and a number.
  void Define(std::string_view name, std::string_view valueText) {
    if (valueText.size() >= 2 && valueText.front() == '"' && valueText.back() == '"') {
      DefineText(name, valueText.substr(1, valueText.size() - 2));
      return;
    }
    if (definitions_.FindText(name)) {
      Fail(line_, std::string(name) + " defined again with another value");
      return;
    }
    std::optional<long long> value = ParseNumber(valueText);
    // A name given as the value takes that name's number as it stands now, for instance "#define
    // IDC_ACCEPT IDOK".
    if (!value && IsName(valueText)) value = definitions_.Find(valueText);
    if (!value) {
      Fail(line_, std::string(IsName(valueText) ? "unknown name " : "malformed number ") +
                      std::string(valueText));
      return;
    }
    std::optional<long long> earlier = definitions_.Find(name);
    if (earlier && *earlier != *value) {
      Fail(line_, std::string(name) + " defined again with another value");
      return;
    }
    definitions_.Values.emplace(name, *value);
  }

  // A name for a string without blanks, quotes or escapes: a template or class name that the
  // scripts share with the code, which includes the same header.
  void DefineText(std::string_view name, std::string_view text) {
    // The text is stored as written, with no escapes resolved, so quotes and backslashes are
    // refused rather than taken literally.
    if (text.find_first_of("\"\\") != std::string_view::npos) {
      Fail(line_, "a defined string holds no quote or backslash");
      return;
    }
    const std::string* earlier = definitions_.FindText(name);
    // Find also searches the built-in table, so no style name can become a string.
    if (definitions_.Find(name) || (earlier && *earlier != text)) {
      Fail(line_, std::string(name) + " defined again with another value");
      return;
    }
    definitions_.Texts.emplace(name, text);
  }

  void Include(std::string_view name) {
    // The name is marked as included before its file is read, so a header that includes itself,
    // directly or through another header, is not read again.
    if (!definitions_.Included.emplace(name).second) return;
    std::optional<std::string> text;
    // A reader that tests false, or that returns no text, makes the include fail at the
    // directive's line.
    if (*definitions_.ReadInclude) text = (*definitions_.ReadInclude)(name);
    if (!text) {
      Fail(line_, "cannot find included file " + std::string(name));
      return;
    }
    // The nested reader's constructor runs every directive of the header, its own includes among
    // them, up to its first token. Its errors carry the header's name as their file.
    ScriptReader header(*text, std::string(name), definitions_);
    // Any token left over means the header holds something other than directives.
    if (header.Peek().Kind != TokenKind::End) {
      header.Fail(header.Peek().Line, "an included file holds only # lines");
    }
    // Assigned directly: this reader has no error yet, since its directives only run while it has
    // not failed.
    if (header.Failed()) error_ = header.TakeError();
  }

  void Advance() {
    current_ = Token{};
    SkipBlanksAndComments();
    if (Failed()) return;
    current_.Line = line_;
    if (pos_ >= text_.size()) return;
    // Set before the token is read, so a later '#' on this line is not taken as a directive.
    tokenOnLine_ = true;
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
      // A '-' always starts a number, so a '-' not followed by digits fails as a malformed number.
      ReadNumberToken();
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      ReadWordToken();
    } else {
      Fail(line_, std::string("unexpected character '") + c + "'");
    }
  }

  // A defined name reads as the number or the string it stands for.
  void ReadWordToken() {
    // String definitions are checked first, then numbers. Any other name stays a Word with its
    // text, which is how keywords and unknown names reach the parser.
    std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      ++pos_;
    }
    current_.Text = std::string(text_.substr(start, pos_ - start));
    if (const std::string* text = definitions_.FindText(current_.Text)) {
      current_.Kind = TokenKind::String;
      current_.Text = *text;
      return;
    }
    std::optional<long long> value = definitions_.Find(current_.Text);
    current_.Kind = value ? TokenKind::Number : TokenKind::Word;
    current_.Number = value.value_or(0);
  }

  // Takes the first character, a sign or digit, then every letter and digit after it. So "0x1F" is
  // read whole as 31, and "12ab" fails as one malformed number rather than splitting into two
  // tokens.
  void ReadNumberToken() {
    std::size_t start = pos_++;
    while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    std::optional<long long> value = ParseNumber(text_.substr(start, pos_ - start));
    if (!value) {
      Fail(line_, "malformed number " + std::string(text_.substr(start, pos_ - start)));
      return;
    }
    current_.Kind = TokenKind::Number;
    current_.Number = *value;
  }

  // Inside quotes, a doubled quote gives one quote, and a backslash resolves r, n, t, backslash or
  // quote. A string ends at its line, so a newline or the end of text before the closing quote
  // fails.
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

  // A view only: the text must outlive the reader, as the header string in Include does for its
  // nested reader.
  std::string_view text_;
  std::string file_;
  Definitions& definitions_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool tokenOnLine_ = false;  // a "#" begins a directive only where no token stands before it
  // The lookahead token that Peek shows and Take hands over.
  Token current_;
  std::optional<ScriptError> error_;
};

// A number gives a numeric name; a string or a word gives a text name.
ResourceName ReadResourceName(ScriptReader& reader) {
  ResourceName name;
  if (reader.Peek().Kind == TokenKind::Number) {
    int line = reader.Peek().Line;
    name.Number = reader.ReadInt("a resource number");
    // Matches treats a negative Number as naming by text, so a negative resource number is
    // refused.
    if (name.Number < 0) reader.Fail(line, "negative resource number");
  } else if (reader.Peek().Kind == TokenKind::String) {
    // A name that a header defines as a string, or one written as a string.
    name.Text = reader.Take().Text;
  } else if (reader.Expect(TokenKind::Word, "a resource name")) {
    name.Text = reader.Take().Text;
  }
  return name;
}

// Four integers separated by commas, in the order x, y, width, height.
void ReadRectangle(ScriptReader& reader, int& x, int& y, int& cx, int& cy) {
  x = reader.ReadInt("x");
  reader.ReadComma();
  y = reader.ReadInt("y");
  reader.ReadComma();
  cx = reader.ReadInt("width");
  reader.ReadComma();
  cy = reader.ReadInt("height");
}

// A CONTROL line's fields come in a fixed order: text, id, class, style expression, then the
// rectangle. None may be left out.
ControlTemplate ReadControl(ScriptReader& reader) {
  ControlTemplate control;
  control.Text = reader.ReadString("the control's text");
  reader.ReadComma();
  control.Id = reader.ReadInt("the control's id");
  reader.ReadComma();
  control.ClassName = reader.ReadString("the control's class");
  reader.ReadComma();
  control.Style = reader.ReadExpression();
  reader.ReadComma();
  ReadRectangle(reader, control.X, control.Y, control.Cx, control.Cy);
  return control;
}

// After the rectangle come STYLE, CLASS, CAPTION and FONT in any order until BEGIN; a repeated one
// overwrites the earlier. Then come CONTROL lines until END. Reaching the end of the text without
// END fails as "expected CONTROL or END".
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
      // Checked after the face is read, and reported at the FONT line.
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
  // END is consumed only on success; after a failure the token is End anyway.
  if (!reader.Failed()) reader.Take();
}

}  // namespace

// A numeric name matches only the same number, so 100 never matches the text "100". Two text names
// compare without regard to letter case, so "About" matches "ABOUT".
bool ResourceName::Matches(const ResourceName& other) const {
  if (Number >= 0 || other.Number >= 0) return Number == other.Number;
  return EqualIgnoringAsciiCase(Text, other.Text);
}

// Searches in order and returns the first match, or null.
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

// Each top-level resource is a name followed by DIALOG or ICON, and directives may appear between
// any tokens. Any failure discards everything parsed so far and returns an empty script with the
// first error.
ScriptParse ParseResourceScript(std::string_view text, const IncludeReader& readInclude) {
  Definitions definitions;
  definitions.ReadInclude = &readInclude;
  ScriptReader reader(text, {}, definitions);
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
      // Checked before the push, so only an earlier dialog can match. The duplicate is still
      // pushed, but the failure discards the whole script at the end.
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
