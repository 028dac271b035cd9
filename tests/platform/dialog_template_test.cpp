// Tests of the resource-script reader: what both builds' scripts must hold for the program
// and the layer, literal values that catch reading faults, the lookup, and malformed scripts.
#include "dialog_template.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "blokka_ids.h"
#include "owl/file_dialog_ids.h"
#include "program_resources.h"
#include "tab_stops.h"
#include "win_styles.h"

namespace {

// Binary mode keeps \r\n line ends as bytes on every platform, so the parser sees the file as
// written; a file that cannot be opened gives nullopt.
std::optional<std::string> ReadFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The headers of the build's resource sets, from the folders the build takes them from.
std::optional<std::string> ReadSourceHeader(std::string_view name) {
  // The resources folder is searched before the platform's owl folder, so a header of one name in
  // both is read from the resources folder.
  for (const char* folder : {BLOKKA_RESOURCES_DIR, BLOKKA_PLATFORM_INCLUDE_DIR "/owl"}) {
    // folder is a const char*, so "/" and the name are joined into a std::string first and the
    // folder is added to that.
    std::optional<std::string> text = ReadFileText(folder + ("/" + std::string(name)));
    if (text) return text;
  }
  return std::nullopt;
}

// Each script is parsed once and kept by path in a function-local static map, so the many
// parameterised tests share one parse; the returned reference stays valid because std::map never
// moves its elements.
const ResourceScript& Script(const std::string& relative) {
  static std::map<std::string, ResourceScript> parsed;
  auto found = parsed.find(relative);
  if (found == parsed.end()) {
    std::string text =
        ReadFileText(std::string(BLOKKA_RESOURCES_DIR) + "/" + relative).value_or("");
    // A missing file is read as empty text, which is reported here; the parse then runs on the
    // empty text.
    EXPECT_FALSE(text.empty()) << relative << " was not read";
    ScriptParse parse = ParseResourceScript(text, ReadSourceHeader);
    // gtest evaluates the streamed message only when the check fails, that is when Error holds a
    // value, so Error is dereferenced only then.
    EXPECT_FALSE(parse.Error) << relative << ":" << parse.Error->Line << ": "
                              << parse.Error->Message;
    // A script that failed to parse is kept as well, so later tests of that file reuse the same
    // result and the error is reported only once.
    found = parsed.emplace(relative, std::move(parse.Script)).first;
  }
  return found->second;
}

// A name carries its text with number -1, and a number carries empty text; the trace in
// EveryDialog tells the two apart by Number >= 0.
ResourceName Named(const char* text) {
  return ResourceName{text, -1};
}
ResourceName Numbered(int number) {
  return ResourceName{{}, number};
}

// The two builds' scripts; the test name generators compare parameters against these pointers, not
// their text.
const char* const STD = "standard/blokka.rc";
const char* const BW = "bwcc/blokka.rc";
const ResourceName MAIN = Named("BLOKKA");
const ResourceName ABOUT = Named("ABOUT_BLOKKA");
const ResourceName FILE_OPEN = Numbered(IDD_FILE_OPEN);

// A control that the program or TFileDialog finds by its id.
struct BoundRow {
  // Name only labels the test; Template and Id pick the control, and ClassName is the class the
  // template must give it.
  const char* Name;
  ResourceName Template;
  int Id;
  const char* ClassName;
};

void PrintTo(const BoundRow& row, std::ostream* out) {
  *out << row.Name;
}

// Combine pairs every script with every row, so each control the code looks up by id is checked in
// both builds.
class BoundControl : public testing::TestWithParam<std::tuple<const char*, BoundRow>> {};

TEST_P(BoundControl, is_in_the_template_once_with_its_class) {
  const auto& [file, row] = GetParam();
  const DialogTemplate* dialog = Script(file).FindDialog(row.Template);
  ASSERT_NE(dialog, nullptr);
  // Matches are counted rather than the loop stopping at the first one, so an id used twice in a
  // template fails the count of 1.
  int found = 0;
  for (const ControlTemplate& control : dialog->Controls) {
    if (control.Id != row.Id) continue;
    ++found;
    EXPECT_EQ(control.ClassName, row.ClassName);
  }
  EXPECT_EQ(found, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BothBuilds, BoundControl,
    testing::Combine(
        testing::Values(STD, BW),
        testing::Values(
            BoundRow{"main_input", MAIN, IDC_INPUT, "Edit"},
            BoundRow{"main_browse", MAIN, IDC_BROWSE, "Button"},
            BoundRow{"main_output", MAIN, IDC_OUTPUT, "Edit"},
            BoundRow{"main_progress", MAIN, IDC_PROGRESS, "ScrollBar"},
            BoundRow{"main_about", MAIN, IDC_ABOUT, "Button"},
            BoundRow{"main_ok", MAIN, IDOK, "Button"},
            BoundRow{"main_exit", MAIN, IDCANCEL, "Button"},
            BoundRow{"about_ok", ABOUT, IDOK, "Button"},
            BoundRow{"open_name", FILE_OPEN, ID_FNAME, "Edit"},
            BoundRow{"open_folder", FILE_OPEN, ID_FPATH, "Static"},
            BoundRow{"open_files", FILE_OPEN, ID_FLIST, "ListBox"},
            BoundRow{"open_folders", FILE_OPEN, ID_DLIST, "ListBox"},
            BoundRow{"open_ok", FILE_OPEN, IDOK, "Button"},
            BoundRow{"open_cancel", FILE_OPEN, IDCANCEL, "Button"})),
    [](const testing::TestParamInfo<std::tuple<const char*, BoundRow>>& row) {
      // The pointer comparison works because the parameter is one of the same two constants.
      return std::string(std::get<0>(row.param) == STD ? "standard_" : "bwcc_") +
             std::get<1>(row.param).Name;
    });
// clang-format on

struct TabRow {
  const char* Name;
  const char* File;
  ResourceName Template;
  // The expected tab order as control ids.
  std::vector<int> Stops;
};

void PrintTo(const TabRow& row, std::ostream* out) {
  *out << row.Name;
}

class TemplateTabOrder : public testing::TestWithParam<TabRow> {};

TEST_P(TemplateTabOrder, lists_the_tab_stops_in_the_order_tab_visits_them) {
  const DialogTemplate* dialog = Script(GetParam().File).FindDialog(GetParam().Template);
  ASSERT_NE(dialog, nullptr);
  // The main templates' orders come from the arrays in tab_stops.h, so the scripts and those
  // arrays must list the same ids in the same order.
  EXPECT_EQ(TemplateTabStops(*dialog), GetParam().Stops);
}

// The file-open template has the same tab order in both builds.
const std::vector<int> OPEN_STOPS = {ID_FNAME, ID_FLIST, ID_DLIST, IDOK, IDCANCEL};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BothBuilds, TemplateTabOrder,
    testing::Values(
        TabRow{"standard_main", STD, MAIN, {std::begin(STANDARD_MAIN_TAB_STOPS), std::end(STANDARD_MAIN_TAB_STOPS)}},
        TabRow{"bwcc_main", BW, MAIN, {std::begin(BWCC_MAIN_TAB_STOPS), std::end(BWCC_MAIN_TAB_STOPS)}},
        TabRow{"standard_about", STD, ABOUT, {IDOK}},
        TabRow{"bwcc_about", BW, ABOUT, {IDOK}},
        TabRow{"standard_file_open", STD, FILE_OPEN, OPEN_STOPS},
        TabRow{"bwcc_file_open", BW, FILE_OPEN, OPEN_STOPS}),
    [](const testing::TestParamInfo<TabRow>& row) { return std::string(row.param.Name); });
// clang-format on

class EveryDialog : public testing::TestWithParam<const char*> {};

TEST_P(EveryDialog, has_visible_children_inside_it_with_distinct_ids) {
  const ResourceScript& script = Script(GetParam());
  // Each build's script holds exactly three templates: main, About and file open.
  EXPECT_EQ(script.Dialogs.size(), 3u);
  for (const DialogTemplate& dialog : script.Dialogs) {
    // Numbered templates are labelled by their number, named ones by their text.
    SCOPED_TRACE(dialog.Name.Number >= 0 ? std::to_string(dialog.Name.Number) : dialog.Name.Text);
    std::set<int> ids;
    for (const ControlTemplate& control : dialog.Controls) {
      SCOPED_TRACE(control.Id);
      // Masking and comparing with both bits demands both; a control with only one of them fails.
      EXPECT_EQ(control.Style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
      EXPECT_GE(control.X, 0);
      EXPECT_GE(control.Y, 0);
      // Each control must end inside the dialog's own size in units; for example the Exit button
      // at X 186 with width 40 ends at 226, within the main dialog's 232.
      EXPECT_LE(control.X + control.Cx, dialog.Cx);
      EXPECT_LE(control.Y + control.Cy, dialog.Cy);
      // Id -1 marks a control without an id, and any number of them may appear.
      if (control.Id != -1) {
        // insert's second member is false when the id was already in the set.
        EXPECT_TRUE(ids.insert(control.Id).second) << "id twice";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, EveryDialog, testing::Values(STD, BW),
                         [](const testing::TestParamInfo<const char*>& file) {
                           return std::string(file.param == STD ? "standard" : "bwcc");
                         });

// Values written out by hand from the scripts, each for one way of writing a term.
struct LiteralRow {
  // Name labels the test; File and Template pick the template and Order the control in it; the
  // rest are the values as written in the script, after names and escapes are read.
  const char* Name;
  const char* File;
  ResourceName Template;
  std::size_t Order;  // 0-based position in the template
  int Id;
  // The whole 32-bit style that the script's names and numbers combine to.
  std::uint32_t Style;
  int X, Y, Cx, Cy;
  const char* Text;
};

void PrintTo(const LiteralRow& row, std::ostream* out) {
  *out << row.Name;
}

class LiteralControl : public testing::TestWithParam<LiteralRow> {};

TEST_P(LiteralControl, reads_as_written) {
  const LiteralRow& row = GetParam();
  const DialogTemplate* dialog = Script(row.File).FindDialog(row.Template);
  ASSERT_NE(dialog, nullptr);
  // ASSERT so that indexing below never goes past the template's controls.
  ASSERT_LT(row.Order, dialog->Controls.size());
  const ControlTemplate& control = dialog->Controls[row.Order];
  EXPECT_EQ(control.Id, row.Id);
  // On a mismatch the style is printed in hex, to compare with the row's literal.
  EXPECT_EQ(control.Style, row.Style) << std::hex << control.Style;
  EXPECT_EQ(control.X, row.X);
  EXPECT_EQ(control.Y, row.Y);
  EXPECT_EQ(control.Cx, row.Cx);
  EXPECT_EQ(control.Cy, row.Cy);
  // Text is compared after escapes are read, so a \r\n in the row is two characters.
  EXPECT_EQ(control.Text, row.Text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scripts, LiteralControl,
    testing::Values(
        LiteralRow{"header_id_and_five_names", STD, MAIN, 1, 101, 0x50810080, 53, 12, 126, 14, ""},
        LiteralRow{"built_in_id", STD, MAIN, 8, 2, 0x50010000, 186, 64, 40, 14, "E&xit"},
        LiteralRow{"no_id_and_group", STD, MAIN, 0, -1, 0x50020002, 9, 15, 40, 10, "INPUT  File:"},
        LiteralRow{"disabled_bar", BW, MAIN, 10, 110, 0x58000000, 60, 62, 130, 16, "Work"},
        LiteralRow{"header_style_bits", BW, MAIN, 0, -1, 0x50008006, 5, 5, 230, 81, ""},
        LiteralRow{"header_frame_id", BW, MAIN, 2, 107, 0x50008001, 59, 13, 130, 16, ""},
        LiteralRow{"platform_header_id", BW, FILE_OPEN, 1, 4095, 0x50010480, 56, 16, 95, 12, ""},
        LiteralRow{"seven_names", STD, FILE_OPEN, 5, 4093, 0x50A10003, 15, 55, 64, 82, ""},
        LiteralRow{"escapes", STD, ABOUT, 3, -1, 0x50000080, 13, 66, 214, 28,
                   "It keeps short lines of less than 50 letters intact to allow\r\nsingle lined "
                   "lists and retains the blank lines between paragraphs.\r\nIt turns any hanging "
                   "paragraph text into block paragraph format."}),
    [](const testing::TestParamInfo<LiteralRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(LiteralDialog, reads_its_header_as_written) {
  // The BWCC main template names its own dialog class, caption and system font of size 16.
  const DialogTemplate* main = Script(BW).FindDialog(MAIN);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Style, 0x10CE0040u);
  EXPECT_EQ(main->X, 40);
  EXPECT_EQ(main->Cy, 90);
  EXPECT_EQ(main->ClassName, "bordlg_MainWinDlg");
  EXPECT_EQ(main->Caption, "BLOKKA v1.0g  Text Re-Formatter  [BWCC Version]");
  EXPECT_EQ(main->FontFace, "system");
  EXPECT_EQ(main->FontPointSize, 16);
  // The file-open template is found by the number its header name stands for, 32512, not by the
  // text of that name.
  const DialogTemplate* open = Script(STD).FindDialog(Numbered(32512));
  ASSERT_NE(open, nullptr) << "the name from the header is the template's number";
  EXPECT_EQ(open->Style, 0x00C80080u);
  // FONT 0 is refused by the parser as not positive, so a point size of 0 here means the template
  // has no FONT statement.
  EXPECT_EQ(open->FontPointSize, 0);
  EXPECT_EQ(Script(STD).FindDialog(ABOUT)->Style, 0x80C800C0u);
}

struct LookupRow {
  const char* Name;
  // Asked is the name or number as a caller gives it; a match is told by its caption.
  ResourceName Asked;
  const char* FoundCaption;  // null: not found
};

void PrintTo(const LookupRow& row, std::ostream* out) {
  *out << row.Name;
}

class TemplateLookup : public testing::TestWithParam<LookupRow> {};

TEST_P(TemplateLookup, finds_by_name_without_case_or_by_number) {
  const LookupRow& row = GetParam();
  // The lookup runs against ProgramResources, not against a script read by the tests.
  const DialogTemplate* dialog = ProgramResources().FindDialog(row.Asked);
  // A null caption means the lookup must give null.
  if (!row.FoundCaption) {
    EXPECT_EQ(dialog, nullptr);
    return;
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Caption, row.FoundCaption);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Embedded, TemplateLookup,
    testing::Values(
        LookupRow{"exact_name", Named("Blokka"), "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]"},
        LookupRow{"upper_case_name", Named("BLOKKA"), "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]"},
        LookupRow{"lower_case_about", Named("about_blokka"), "HELP for Blokka"},
        LookupRow{"number", Numbered(32512), "Input File"},
        LookupRow{"number_as_text_is_a_name", Named("32512"), nullptr},
        LookupRow{"header_name_as_text_is_a_name", Named("IDD_FILE_OPEN"), nullptr},
        LookupRow{"other_number", Numbered(1), nullptr},
        LookupRow{"unknown_name", Named("BLOKK"), nullptr},
        LookupRow{"name_with_more", Named("BLOKKA2"), nullptr}),
    [](const testing::TestParamInfo<LookupRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(ProgramResources, are_the_standard_script_and_its_icon) {
  // Three templates, as in each build's script, and one icon found by name with its file name.
  const ResourceScript& script = ProgramResources();
  EXPECT_EQ(script.Dialogs.size(), 3u);
  ASSERT_NE(script.FindIcon(Named("Blokka")), nullptr);
  EXPECT_EQ(script.FindIcon(Named("Blokka"))->FileName, "blokka.icon");
  // MAKEINTRESOURCE gives a pointer that holds a number, which ToResourceName turns into a
  // numbered name; an ordinary string becomes a named one.
  EXPECT_EQ(ToResourceName(MAKEINTRESOURCE(32512)).Number, 32512);
  EXPECT_EQ(ToResourceName("Blokka").Text, "Blokka");
}

// Headers that the scripts below include.
std::optional<std::string> ReadTestHeader(std::string_view name) {
  // Headers held in memory by name; std::less<> lets find take the string_view without building a
  // std::string.
  static const std::map<std::string, std::string, std::less<>> headers = {
      {"ids.h", "#pragma once\n#define IDC_A 5\n"},
      {"bad_number.h", "// ids\n#define IDC_B 0x1G\n"},
      {"statement.h", "#define IDC_C 7\nA ICON \"a.icon\"\n"},
      {"nested.h", "\n#include \"bad_number.h\"\n"},
      {"self.h", "#include \"self.h\"\n#define IDC_S 9\n"},
  };
  // A name not in the map gives nullopt, which the parser reports as an included file it cannot
  // find.
  auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

struct MalformedRow {
  const char* Name;
  const char* Script;
  const char* File;  // the included file that holds the error; empty: the script
  // The line within File, counted from 1.
  int Line;
  // Only part of the message needs to match.
  const char* MessagePart;
};

void PrintTo(const MalformedRow& row, std::ostream* out) {
  *out << row.Name;
}

class MalformedScript : public testing::TestWithParam<MalformedRow> {};

TEST_P(MalformedScript, is_refused_with_its_file_and_line) {
  const MalformedRow& row = GetParam();
  ScriptParse parse = ParseResourceScript(row.Script, ReadTestHeader);
  // ASSERT so that Error surely holds a value before the lines below dereference it.
  ASSERT_TRUE(parse.Error);
  EXPECT_EQ(parse.Error->File, row.File);
  EXPECT_EQ(parse.Error->Line, row.Line);
  EXPECT_NE(parse.Error->Message.find(row.MessagePart), std::string::npos) << parse.Error->Message;
  // A refused script gives no dialogs and no icons at all, not the part read before the error.
  EXPECT_TRUE(parse.Script.Dialogs.empty());
  EXPECT_TRUE(parse.Script.Icons.empty());
}

#define OK_HEAD "A DIALOG 1, 2, 3, 4\nBEGIN\n"

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Parser, MalformedScript,
    testing::Values(
        MalformedRow{"unterminated_string", OK_HEAD "CONTROL \"abc\nEND\n", "", 3, "unterminated"},
        MalformedRow{"unknown_style_name", OK_HEAD "CONTROL \"\", 1, \"Edit\", WS_CHILDISH, 1, 2, 3, 4\nEND\n", "", 3, "unknown name WS_CHILDISH"},
        MalformedRow{"unknown_id_name", "#include \"ids.h\"\n" OK_HEAD "CONTROL \"\", IDC_AA, \"Edit\", 0, 1, 2, 3, 4\nEND\n", "", 4, "unknown name IDC_AA"},
        MalformedRow{"name_as_a_coordinate", OK_HEAD "CONTROL \"\", 1, \"Edit\", 0, 1, 2, X, 4\nEND\n", "", 3, "unknown name X"},
        MalformedRow{"missing_comma", OK_HEAD "CONTROL \"\", 1 \"Edit\", 0, 1, 2, 3, 4\nEND\n", "", 3, "expected \",\""},
        MalformedRow{"missing_end", OK_HEAD "CONTROL \"\", 1, \"Edit\", 0, 1, 2, 3, 4\n", "", 4, "expected CONTROL or END"},
        MalformedRow{"missing_begin", "A DIALOG 1, 2, 3, 4\nCONTROL \"\", 1, \"Edit\", 0, 1, 2, 3, 4\n", "", 2, "expected STYLE"},
        MalformedRow{"short_rectangle", "A DIALOG 1, 2, 3\nBEGIN\nEND\n", "", 2, "expected"},
        MalformedRow{"malformed_number", "A DIALOG 1, 2x, 3, 4\nBEGIN\nEND\n", "", 1, "malformed number 2x"},
        MalformedRow{"bare_hex_prefix", OK_HEAD "CONTROL \"\", 1, \"Edit\", 0x, 1, 2, 3, 4\nEND\n", "", 3, "malformed number 0x"},
        MalformedRow{"number_too_large", "A DIALOG 1, 2, 3, 70000\nBEGIN\nEND\n", "", 1, "out of range"},
        MalformedRow{"negative_style", "A DIALOG 1, 2, 3, 4\nSTYLE -1\nBEGIN\nEND\n", "", 2, "style out of range"},
        MalformedRow{"unknown_resource_kind", "A MENU\n", "", 1, "expected DIALOG or ICON"},
        MalformedRow{"unknown_escape", OK_HEAD "CONTROL \"\\q\", 1, \"Edit\", 0, 1, 2, 3, 4\nEND\n", "", 3, "unknown escape"},
        MalformedRow{"stray_character", "A DIALOG 1, 2, 3, 4 ;\nBEGIN\nEND\n", "", 1, "unexpected character"},
        MalformedRow{"hash_after_a_token", "A DIALOG 1, 2, 3, 4 #define B 1\nBEGIN\nEND\n", "", 1, "unexpected character '#'"},
        MalformedRow{"dialog_twice", "A DIALOG 1, 2, 3, 4\nBEGIN\nEND\na DIALOG 1, 2, 3, 4\nBEGIN\nEND\n", "", 4, "twice"},
        MalformedRow{"icon_without_file", "A ICON\n", "", 2, "icon file name"},
        MalformedRow{"zero_font_size", "A DIALOG 1, 2, 3, 4\nFONT 0, \"x\"\nBEGIN\nEND\n", "", 2, "positive"},
        MalformedRow{"missing_include", "\n#include \"missing.h\"\n" OK_HEAD "END\n", "", 2, "cannot find included file missing.h"},
        MalformedRow{"include_without_quotes", "#include <ids.h>\n", "", 1, "expected #include"},
        MalformedRow{"unknown_directive", "#ifndef IDS\n", "", 1, "expected #include"},
        MalformedRow{"define_without_value", "#define IDC_A\n", "", 1, "expected #include"},
        MalformedRow{"define_of_a_number", "#define 5 6\n", "", 1, "expected #include"},
        MalformedRow{"define_of_unknown_name", "#define IDC_A IDC_Z\n", "", 1, "unknown name IDC_Z"},
        MalformedRow{"define_of_malformed_number", "\n\n#define IDC_A 12ab // twelve\n", "", 3, "malformed number 12ab"},
        MalformedRow{"define_again_otherwise", "#include \"ids.h\"\n#define IDC_A 6\n", "", 2, "IDC_A defined again"},
        MalformedRow{"built_in_name_redefined", "#define WS_CHILD 1\n", "", 1, "WS_CHILD defined again"},
        MalformedRow{"string_defined_again_otherwise", "#define N \"a\"\n#define N \"b\"\n", "", 2, "N defined again"},
        MalformedRow{"number_defined_again_as_string", "#include \"ids.h\"\n#define IDC_A \"a\"\n", "", 2, "IDC_A defined again"},
        MalformedRow{"string_defined_again_as_number", "#define N \"a\"\n#define N 5\n", "", 2, "N defined again"},
        MalformedRow{"string_name_where_a_number_stands", "#define N \"a\"\nA DIALOG N, 2, 3, 4\nBEGIN\nEND\n", "", 2, "expected x"},
        MalformedRow{"defined_string_with_a_quote", "#define N \"a\"b\"\n", "", 1, "holds no quote"},
        MalformedRow{"bad_number_in_header", "#include \"bad_number.h\"\n", "bad_number.h", 2, "malformed number 0x1G"},
        MalformedRow{"bad_number_two_headers_down", "#include \"nested.h\"\n", "bad_number.h", 2, "malformed number 0x1G"},
        MalformedRow{"statement_in_header", "#include \"statement.h\"\n", "statement.h", 2, "holds only # lines"}),
    [](const testing::TestParamInfo<MalformedRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(Parser, reads_escapes_comments_hex_and_negative_ids) {
  // Comment lines, trailing comments, a numbered template name, hex ORed with a named style,
  // doubled quotes and escapes, and a negative id and coordinate in one script.
  ScriptParse parse = ParseResourceScript(
      "// a comment line\n"
      "7 DIALOG 1, 2, 3, 4 // trailing comment\n"
      "STYLE 0x10 | WS_CHILD\n"
      "BEGIN\n"
      "  CONTROL \"a\\r\\n\"\"b\"\"\\t\\\\\", -1, \"Static\", SS_RIGHT | 0x100, -1, 0, 0, 0\n"
      "END\n"
      "X ICON \"x.icon\"\n");
  ASSERT_FALSE(parse.Error) << parse.Error->Message;
  ASSERT_EQ(parse.Script.Dialogs.size(), 1u);
  const DialogTemplate& dialog = parse.Script.Dialogs[0];
  EXPECT_EQ(dialog.Name.Number, 7);
  // 0x10 ORed with WS_CHILD, which is 0x40000000, gives 0x40000010.
  EXPECT_EQ(dialog.Style, 0x40000010u);
  ASSERT_EQ(dialog.Controls.size(), 1u);
  // A doubled quote inside a string stands for one quote, so the text reads a, CR, LF, "b", tab
  // and one backslash.
  EXPECT_EQ(dialog.Controls[0].Text, "a\r\n\"b\"\t\\");
  EXPECT_EQ(dialog.Controls[0].Id, -1);
  // SS_RIGHT is 2, and ORed with 0x100 it gives 0x102.
  EXPECT_EQ(dialog.Controls[0].Style, 0x102u);
  // The parser takes a negative coordinate; only EveryDialog's checks hold the program's scripts
  // to zero or more.
  EXPECT_EQ(dialog.Controls[0].X, -1);
  ASSERT_EQ(parse.Script.Icons.size(), 1u);
  EXPECT_EQ(parse.Script.Icons[0].FileName, "x.icon");
}

TEST(Parser, resolves_defined_names_wherever_a_number_stands) {
  // ids.h is read twice, the second time with spaces around # and a trailing comment, and IDC_A is
  // then defined as 5 again; a repeat with the same value is accepted, unlike a different value.
  ScriptParse parse = ParseResourceScript(
      "#include \"ids.h\"\n"
      "  #  include \"ids.h\" // read once\n"
      "#include \"self.h\"\n"
      "#define IDC_A 5\n"
      "#define IDD_A 0x20 // a template number\n"
      "#define IDC_B IDC_A\n"
      "#define IDC_NONE -1\n"
      "#define BIT 0x8000\n"
      "IDD_A DIALOG IDC_A, IDC_B, 0x10, 8\n"
      "STYLE WS_CHILD | BIT\n"
      "BEGIN\n"
      "  CONTROL \"#define\", IDC_NONE, \"Static\", BIT | IDC_A, IDC_A, 0, 1, 1\n"
      "  CONTROL \"\", IDC_B, \"Button\", 0, 0, 0, 1, 1\n"
      "  CONTROL \"\", IDC_S, \"Button\", 0, 0, 0, 1, 1\n"
      "END\n"
      "IDC_NAME DIALOG 0, 0, 1, 1\n"
      "BEGIN\n"
      "END\n",
      ReadTestHeader);
  ASSERT_FALSE(parse.Error) << parse.Error->Line << ": " << parse.Error->Message;
  ASSERT_EQ(parse.Script.Dialogs.size(), 2u);
  const DialogTemplate& dialog = parse.Script.Dialogs[0];
  // IDD_A stands for 0x20, so the template is named by the number 32.
  EXPECT_EQ(dialog.Name.Number, 0x20);
  // IDC_B is defined as IDC_A, so both X and Y are 5, and the width 0x10 is 16.
  EXPECT_EQ(dialog.X, 5);
  EXPECT_EQ(dialog.Y, 5);
  EXPECT_EQ(dialog.Cx, 16);
  // WS_CHILD ORed with BIT gives 0x40000000 | 0x8000.
  EXPECT_EQ(dialog.Style, 0x40008000u);
  ASSERT_EQ(dialog.Controls.size(), 3u);
  EXPECT_EQ(dialog.Controls[0].Text, "#define");
  EXPECT_EQ(dialog.Controls[0].Id, -1);
  // BIT | IDC_A gives 0x8000 | 5; the text "#define" inside quotes is read as text, not as a
  // directive.
  EXPECT_EQ(dialog.Controls[0].Style, 0x8005u);
  EXPECT_EQ(dialog.Controls[1].Id, 5);
  EXPECT_EQ(dialog.Controls[2].Id, 9) << "a header that includes itself is read once";
  EXPECT_EQ(parse.Script.Dialogs[1].Name.Text, "IDC_NAME") << "an undefined name is text";
}

// The names that the scripts share with the code: a template's name and class names.
TEST(Parser, resolves_names_defined_as_strings_where_a_string_or_a_name_stands) {
  // CLS is defined twice with the same string, which is accepted, as a number defined again with
  // its own value is.
  ScriptParse parse = ParseResourceScript(
      "#define CLS \"MyClass\"\n"
      "#define TPL \"Main\"\n"
      "#define CLS \"MyClass\" // the same again\n"
      "TPL DIALOG 0, 0, 1, 1\n"
      "CLASS CLS\n"
      "BEGIN\n"
      "  CONTROL \"CLS\", 1, CLS, 0, 0, 0, 1, 1\n"
      "END\n");
  ASSERT_FALSE(parse.Error) << parse.Error->Line << ": " << parse.Error->Message;
  ASSERT_EQ(parse.Script.Dialogs.size(), 1u);
  const DialogTemplate& dialog = parse.Script.Dialogs[0];
  // A name defined as a string names the template by that string's text.
  EXPECT_EQ(dialog.Name.Text, "Main");
  EXPECT_EQ(dialog.ClassName, "MyClass");
  ASSERT_EQ(dialog.Controls.size(), 1u);
  EXPECT_EQ(dialog.Controls[0].ClassName, "MyClass");
  EXPECT_EQ(dialog.Controls[0].Text, "CLS") << "a string as written is no name";
}

TEST(Parser, takes_an_empty_script) {
  // Whitespace and a comment alone give neither an error nor a template.
  ScriptParse parse = ParseResourceScript("  // nothing\n\n");
  EXPECT_FALSE(parse.Error);
  EXPECT_TRUE(parse.Script.Dialogs.empty());
}

}  // namespace
