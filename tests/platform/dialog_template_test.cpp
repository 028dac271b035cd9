// Tests of the resource-script parser: every template of both builds against its table, the
// lookup by name and number, and malformed scripts.
#include "dialog_template.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "program_resources.h"

namespace {

std::optional<std::string> ReadFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The headers of the build's resource sets, from the folders the build takes them from.
std::optional<std::string> ReadSourceHeader(std::string_view name) {
  for (const char* folder : {BLOKKA_RESOURCES_DIR, BLOKKA_PLATFORM_DIR "/owl"}) {
    std::optional<std::string> text = ReadFileText(folder + ("/" + std::string(name)));
    if (text) return text;
  }
  return std::nullopt;
}

const ResourceScript& Script(const std::string& relative) {
  static std::map<std::string, ResourceScript> parsed;
  auto found = parsed.find(relative);
  if (found == parsed.end()) {
    std::string text =
        ReadFileText(std::string(BLOKKA_RESOURCES_DIR) + "/" + relative).value_or("");
    EXPECT_FALSE(text.empty()) << relative << " was not read";
    ScriptParse parse = ParseResourceScript(text, ReadSourceHeader);
    EXPECT_FALSE(parse.Error) << relative << ":" << parse.Error->Line << ": "
                              << parse.Error->Message;
    found = parsed.emplace(relative, std::move(parse.Script)).first;
  }
  return found->second;
}

ResourceName Named(const char* text) {
  return ResourceName{text, -1};
}
ResourceName Numbered(int number) {
  return ResourceName{{}, number};
}

#define ABOUT_TEXT_1                                                                   \
  "Blokka reformatts any pure ASCII text in block paragraph style\r\nto make it more " \
  "suitable for most word processors\r\nby removing end-of-line characters within a "  \
  "paragraph."
const char* const ABOUT_1 = ABOUT_TEXT_1;
const char* const ABOUT_2 =
    "It keeps short lines of less than 50 letters intact to allow\r\nsingle lined lists and "
    "retains the blank lines between paragraphs.\r\nIt turns any hanging paragraph text into "
    "block paragraph format.";

struct DialogRow {
  const char* Name;
  const char* File;
  ResourceName Template;
  std::uint32_t Style;
  int X, Y, Cx, Cy;
  const char* ClassName;
  const char* Caption;
  const char* FontFace;
  int FontPointSize;
  std::size_t ControlCount;
};

class DialogHeader : public testing::TestWithParam<DialogRow> {};

TEST_P(DialogHeader, matches_its_table) {
  const DialogRow& row = GetParam();
  const DialogTemplate* dialog = Script(row.File).FindDialog(row.Template);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Style, row.Style);
  EXPECT_EQ(dialog->X, row.X);
  EXPECT_EQ(dialog->Y, row.Y);
  EXPECT_EQ(dialog->Cx, row.Cx);
  EXPECT_EQ(dialog->Cy, row.Cy);
  EXPECT_EQ(dialog->ClassName, row.ClassName);
  EXPECT_EQ(dialog->Caption, row.Caption);
  EXPECT_EQ(dialog->FontFace, row.FontFace);
  EXPECT_EQ(dialog->FontPointSize, row.FontPointSize);
  EXPECT_EQ(dialog->Controls.size(), row.ControlCount);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Templates, DialogHeader,
    testing::Values(
        DialogRow{"standard_main", "standard/blokka.rc", Named("BLOKKA"), 0x10CE0040, 48, 15,
                  232, 90, "Blokka", "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]", "system",
                  16, 9},
        DialogRow{"standard_file_open", "standard/blokka.rc", Numbered(32512), 0x00C80080, 75,
                  35, 170, 170, "", "Input File", "", 0, 10},
        DialogRow{"standard_about", "standard/blokka.rc", Named("ABOUT_BLOKKA"), 0x80C800C0, 40,
                  100, 240, 130, "", "HELP for Blokka", "system", 14, 4},
        DialogRow{"bwcc_main", "bwcc/blokka.rc", Named("BLOKKA"), 0x10CE0040, 40, 10, 240, 90,
                  "bordlg_MainWinDlg", "BLOKKA v1.0g  Text Re-Formatter  [BWCC Version]",
                  "system", 16, 12},
        DialogRow{"bwcc_file_open", "bwcc/blokka.rc", Numbered(32512), 0x00C80080, 75, 35, 170,
                  170, "bordlg", "Input File", "", 0, 12},
        DialogRow{"bwcc_about", "bwcc/blokka.rc", Named("ABOUT_BLOKKA"), 0x80C800C0, 40, 100, 240,
                  130, "bordlg", "HELP for Blokka", "system", 14, 5}),
    [](const testing::TestParamInfo<DialogRow>& row) { return std::string(row.param.Name); });
// clang-format on

struct ControlRow {
  const char* Name;
  const char* File;
  ResourceName Template;
  std::size_t Order;  // 0-based position in the template
  const char* ClassName;
  int Id;
  int X, Y, Cx, Cy;
  std::uint32_t Style;
  const char* Text;
};

class ControlOfTemplate : public testing::TestWithParam<ControlRow> {};

TEST_P(ControlOfTemplate, matches_its_table) {
  const ControlRow& row = GetParam();
  const DialogTemplate* dialog = Script(row.File).FindDialog(row.Template);
  ASSERT_NE(dialog, nullptr);
  ASSERT_LT(row.Order, dialog->Controls.size());
  const ControlTemplate& control = dialog->Controls[row.Order];
  EXPECT_EQ(control.ClassName, row.ClassName);
  EXPECT_EQ(control.Id, row.Id);
  EXPECT_EQ(control.X, row.X);
  EXPECT_EQ(control.Y, row.Y);
  EXPECT_EQ(control.Cx, row.Cx);
  EXPECT_EQ(control.Cy, row.Cy);
  EXPECT_EQ(control.Style, row.Style) << std::hex << control.Style;
  EXPECT_EQ(control.Text, row.Text);
}

const char* const STD = "standard/blokka.rc";
const char* const BW = "bwcc/blokka.rc";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Templates, ControlOfTemplate,
    testing::Values(
        ControlRow{"std_main_input_label", STD, Named("BLOKKA"), 0, "Static", -1, 9, 15, 40, 10, 0x50020002, "INPUT  File:"},
        ControlRow{"std_main_input", STD, Named("BLOKKA"), 1, "Edit", 101, 53, 12, 126, 14, 0x50810080, ""},
        ControlRow{"std_main_browse", STD, Named("BLOKKA"), 2, "Button", 102, 186, 11, 40, 14, 0x50010000, "&Browse"},
        ControlRow{"std_main_output_label", STD, Named("BLOKKA"), 3, "Static", -1, 2, 40, 46, 10, 0x50020002, "OUTPUT File:"},
        ControlRow{"std_main_output", STD, Named("BLOKKA"), 4, "Edit", 105, 53, 38, 126, 14, 0x50810080, ""},
        ControlRow{"std_main_ok", STD, Named("BLOKKA"), 5, "Button", 1, 186, 38, 40, 14, 0x50010001, "&Ok"},
        ControlRow{"std_main_about", STD, Named("BLOKKA"), 6, "Button", 120, 7, 64, 40, 14, 0x50010000, "&About"},
        ControlRow{"std_main_progress", STD, Named("BLOKKA"), 7, "ScrollBar", 110, 53, 64, 126, 14, 0x58000000, "Work"},
        ControlRow{"std_main_exit", STD, Named("BLOKKA"), 8, "Button", 2, 186, 64, 40, 14, 0x50010000, "E&xit"},
        ControlRow{"std_open_name_label", STD, Numbered(32512), 0, "Static", -1, 15, 16, 36, 10, 0x50020000, "File&name:"},
        ControlRow{"std_open_name", STD, Numbered(32512), 1, "Edit", 4095, 56, 14, 95, 12, 0x50810480, ""},
        ControlRow{"std_open_folder_label", STD, Numbered(32512), 2, "Static", -1, 15, 32, 36, 10, 0x50020000, "Directory:"},
        ControlRow{"std_open_folder", STD, Numbered(32512), 3, "Static", 4094, 57, 32, 95, 10, 0x50020000, ""},
        ControlRow{"std_open_files_label", STD, Numbered(32512), 4, "Static", -1, 15, 46, 64, 8, 0x50020000, "&Files:"},
        ControlRow{"std_open_files", STD, Numbered(32512), 5, "ListBox", 4093, 15, 55, 64, 82, 0x50A10003, ""},
        ControlRow{"std_open_folders_label", STD, Numbered(32512), 6, "Static", -1, 95, 46, 64, 8, 0x50020000, "&Directories:"},
        ControlRow{"std_open_folders", STD, Numbered(32512), 7, "ListBox", 4092, 90, 55, 64, 82, 0x50A10003, ""},
        ControlRow{"std_open_ok", STD, Numbered(32512), 8, "Button", 1, 27, 147, 50, 14, 0x50010001, "&OK"},
        ControlRow{"std_open_cancel", STD, Numbered(32512), 9, "Button", 2, 97, 147, 50, 14, 0x50010000, "&Cancel"},
        ControlRow{"std_about_icon", STD, Named("ABOUT_BLOKKA"), 0, "Static", -1, 16, 14, 16, 16, 0x50000003, "Blokka"},
        ControlRow{"std_about_ok", STD, Named("ABOUT_BLOKKA"), 1, "Button", 1, 186, 102, 33, 14, 0x50010001, "OK"},
        ControlRow{"std_about_text_1", STD, Named("ABOUT_BLOKKA"), 2, "Static", -1, 13, 38, 214, 27, 0x50000080, ABOUT_TEXT_1 "\r\n"},
        ControlRow{"std_about_text_2", STD, Named("ABOUT_BLOKKA"), 3, "Static", -1, 13, 66, 214, 28, 0x50000080, ABOUT_2},
        ControlRow{"bwcc_main_panel", BW, Named("BLOKKA"), 0, "BorShade", -1, 5, 5, 230, 81, 0x50008006, ""},
        ControlRow{"bwcc_main_input_label", BW, Named("BLOKKA"), 1, "Static", -1, 16, 18, 40, 10, 0x50020002, "INPUT  File:"},
        ControlRow{"bwcc_main_input_frame", BW, Named("BLOKKA"), 2, "BorShade", 107, 59, 13, 130, 16, 0x50008001, ""},
        ControlRow{"bwcc_main_input", BW, Named("BLOKKA"), 3, "Edit", 101, 61, 17, 126, 10, 0x50010080, ""},
        ControlRow{"bwcc_main_browse", BW, Named("BLOKKA"), 4, "Button", 102, 196, 14, 32, 14, 0x50010000, "&Browse"},
        ControlRow{"bwcc_main_output_label", BW, Named("BLOKKA"), 5, "Static", -1, 10, 43, 46, 10, 0x50020002, "OUTPUT File:"},
        ControlRow{"bwcc_main_output_frame", BW, Named("BLOKKA"), 6, "BorShade", 108, 59, 38, 130, 16, 0x50008001, ""},
        ControlRow{"bwcc_main_output", BW, Named("BLOKKA"), 7, "Edit", 105, 61, 42, 126, 10, 0x50010080, ""},
        ControlRow{"bwcc_main_ok", BW, Named("BLOKKA"), 8, "Button", 1, 196, 39, 32, 14, 0x50010001, "&Ok"},
        ControlRow{"bwcc_main_exit", BW, Named("BLOKKA"), 9, "Button", 2, 196, 63, 32, 14, 0x50010000, "E&xit"},
        ControlRow{"bwcc_main_progress", BW, Named("BLOKKA"), 10, "ScrollBar", 110, 60, 62, 130, 16, 0x58000000, "Work"},
        ControlRow{"bwcc_main_about", BW, Named("BLOKKA"), 11, "Button", 120, 18, 63, 32, 14, 0x50010000, "&About"},
        ControlRow{"bwcc_about_panel", BW, Named("ABOUT_BLOKKA"), 0, "BorShade", -1, 6, 5, 227, 119, 0x50008006, ""},
        ControlRow{"bwcc_about_icon", BW, Named("ABOUT_BLOKKA"), 1, "Static", -1, 16, 14, 16, 16, 0x50000003, "Blokka"},
        ControlRow{"bwcc_about_text_1", BW, Named("ABOUT_BLOKKA"), 2, "Static", -1, 13, 39, 214, 26, 0x50020000, ABOUT_1},
        ControlRow{"bwcc_about_ok", BW, Named("ABOUT_BLOKKA"), 3, "Button", 1, 184, 101, 32, 14, 0x50010001, "OK"},
        ControlRow{"bwcc_about_text_2", BW, Named("ABOUT_BLOKKA"), 4, "Static", -1, 13, 68, 214, 27, 0x50020000, ABOUT_2},
        ControlRow{"bwcc_open_name_label", BW, Numbered(32512), 0, "Static", -1, 15, 16, 36, 10, 0x50020000, "File&name:"},
        ControlRow{"bwcc_open_name", BW, Numbered(32512), 1, "Edit", 4095, 56, 16, 95, 12, 0x50010480, ""},
        ControlRow{"bwcc_open_folder_label", BW, Numbered(32512), 2, "Static", -1, 15, 34, 36, 10, 0x50020000, "Directory:"},
        ControlRow{"bwcc_open_folder", BW, Numbered(32512), 3, "Static", 4094, 57, 34, 95, 10, 0x50020000, ""},
        ControlRow{"bwcc_open_files_label", BW, Numbered(32512), 4, "Static", -1, 15, 46, 64, 8, 0x50020000, "&Files:"},
        ControlRow{"bwcc_open_files", BW, Numbered(32512), 5, "ListBox", 4093, 15, 55, 64, 82, 0x50A10003, ""},
        ControlRow{"bwcc_open_folders_label", BW, Numbered(32512), 6, "Static", -1, 95, 46, 64, 8, 0x50020000, "&Directories:"},
        ControlRow{"bwcc_open_folders", BW, Numbered(32512), 7, "ListBox", 4092, 90, 55, 64, 82, 0x50A10003, ""},
        ControlRow{"bwcc_open_ok", BW, Numbered(32512), 8, "Button", 1, 27, 150, 50, 14, 0x50010001, "&OK"},
        ControlRow{"bwcc_open_cancel", BW, Numbered(32512), 9, "Button", 2, 97, 150, 50, 14, 0x50010000, "&Cancel"},
        ControlRow{"bwcc_open_name_frame", BW, Numbered(32512), 10, "BorShade", 4096, 53, 14, 101, 15, 0x50008001, ""},
        ControlRow{"bwcc_open_panel", BW, Numbered(32512), 11, "BorShade", 4097, 6, 5, 157, 138, 0x50008006, ""}),
    [](const testing::TestParamInfo<ControlRow>& row) { return std::string(row.param.Name); });
// clang-format on

struct LookupRow {
  const char* Name;
  ResourceName Asked;
  const char* FoundCaption;  // null: not found
};

class TemplateLookup : public testing::TestWithParam<LookupRow> {};

TEST_P(TemplateLookup, finds_by_name_without_case_or_by_number) {
  const LookupRow& row = GetParam();
  const DialogTemplate* dialog = ProgramResources().FindDialog(row.Asked);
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
        LookupRow{"exact_name", Named("BLOKKA"), "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]"},
        LookupRow{"mixed_case_name", Named("Blokka"), "BLOKKA v1.0g  Text Re-Formatter  [OWL Version]"},
        LookupRow{"lower_case_about", Named("about_blokka"), "HELP for Blokka"},
        LookupRow{"number", Numbered(32512), "Input File"},
        LookupRow{"number_as_text_is_a_name", Named("32512"), nullptr},
        LookupRow{"other_number", Numbered(1), nullptr},
        LookupRow{"unknown_name", Named("BLOKK"), nullptr},
        LookupRow{"name_with_more", Named("BLOKKA2"), nullptr}),
    [](const testing::TestParamInfo<LookupRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(ProgramResources, are_the_standard_script_and_its_icon) {
  const ResourceScript& script = ProgramResources();
  EXPECT_EQ(script.Dialogs.size(), 3u);
  ASSERT_NE(script.FindIcon(Named("Blokka")), nullptr);
  EXPECT_EQ(script.FindIcon(Named("Blokka"))->FileName, "blokka.icon");
  EXPECT_EQ(ToResourceName(MAKEINTRESOURCE(32512)).Number, 32512);
  EXPECT_EQ(ToResourceName("Blokka").Text, "Blokka");
}

// Headers that the scripts below include.
std::optional<std::string> ReadTestHeader(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> headers = {
      {"ids.h", "#pragma once\n#define IDC_A 5\n"},
      {"bad_number.h", "// ids\n#define IDC_B 0x1G\n"},
      {"statement.h", "#define IDC_C 7\nA ICON \"a.icon\"\n"},
      {"nested.h", "\n#include \"bad_number.h\"\n"},
      {"self.h", "#include \"self.h\"\n#define IDC_S 9\n"},
  };
  auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

struct MalformedRow {
  const char* Name;
  const char* Script;
  const char* File;  // the included file that holds the error; empty: the script
  int Line;
  const char* MessagePart;
};

void PrintTo(const MalformedRow& row, std::ostream* out) {
  *out << row.Name;
}

class MalformedScript : public testing::TestWithParam<MalformedRow> {};

TEST_P(MalformedScript, is_refused_with_its_file_and_line) {
  const MalformedRow& row = GetParam();
  ScriptParse parse = ParseResourceScript(row.Script, ReadTestHeader);
  ASSERT_TRUE(parse.Error);
  EXPECT_EQ(parse.Error->File, row.File);
  EXPECT_EQ(parse.Error->Line, row.Line);
  EXPECT_NE(parse.Error->Message.find(row.MessagePart), std::string::npos) << parse.Error->Message;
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
        MalformedRow{"bad_number_in_header", "#include \"bad_number.h\"\n", "bad_number.h", 2, "malformed number 0x1G"},
        MalformedRow{"bad_number_two_headers_down", "#include \"nested.h\"\n", "bad_number.h", 2, "malformed number 0x1G"},
        MalformedRow{"statement_in_header", "#include \"statement.h\"\n", "statement.h", 2, "holds only # lines"}),
    [](const testing::TestParamInfo<MalformedRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST(Parser, reads_escapes_comments_hex_and_negative_ids) {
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
  EXPECT_EQ(dialog.Style, 0x40000010u);
  ASSERT_EQ(dialog.Controls.size(), 1u);
  EXPECT_EQ(dialog.Controls[0].Text, "a\r\n\"b\"\t\\");
  EXPECT_EQ(dialog.Controls[0].Id, -1);
  EXPECT_EQ(dialog.Controls[0].Style, 0x102u);
  EXPECT_EQ(dialog.Controls[0].X, -1);
  ASSERT_EQ(parse.Script.Icons.size(), 1u);
  EXPECT_EQ(parse.Script.Icons[0].FileName, "x.icon");
}

TEST(Parser, resolves_defined_names_wherever_a_number_stands) {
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
  EXPECT_EQ(dialog.Name.Number, 0x20);
  EXPECT_EQ(dialog.X, 5);
  EXPECT_EQ(dialog.Y, 5);
  EXPECT_EQ(dialog.Cx, 16);
  EXPECT_EQ(dialog.Style, 0x40008000u);
  ASSERT_EQ(dialog.Controls.size(), 3u);
  EXPECT_EQ(dialog.Controls[0].Text, "#define");
  EXPECT_EQ(dialog.Controls[0].Id, -1);
  EXPECT_EQ(dialog.Controls[0].Style, 0x8005u);
  EXPECT_EQ(dialog.Controls[1].Id, 5);
  EXPECT_EQ(dialog.Controls[2].Id, 9) << "a header that includes itself is read once";
  EXPECT_EQ(parse.Script.Dialogs[1].Name.Text, "IDC_NAME") << "an undefined name is text";
}

TEST(Parser, takes_an_empty_script) {
  ScriptParse parse = ParseResourceScript("  // nothing\n\n");
  EXPECT_FALSE(parse.Error);
  EXPECT_TRUE(parse.Script.Dialogs.empty());
}

}  // namespace
