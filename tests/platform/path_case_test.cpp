// Tests of path-case resolution on real temporary folders.
#include "path_case.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PathCase : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/blokka-path-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = pattern;
    fs::create_directories(Root + "/Texts/Old");
    Touch(Root + "/Texts/readme.txt");
    Touch(Root + "/Texts/Notes.TXT");
    Touch(Root + "/Texts/Old/a.txt");
    Touch(Root + "/Texts/\xE2\x82\xACuro \xC3\xBC" "ber.txt");  // UTF-8 "€uro über.txt"
    Touch(Root + "/twin");
    Touch(Root + "/TWIN");
    Touch(Root + "/Twin");
  }
  void TearDown() override { fs::remove_all(Root); }
  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

  std::string Root;
};

struct ResolveRow {
  const char* Name;
  const char* Asked;     // below the root
  const char* Resolved;  // below the root
};

class ResolvesPath : public PathCase, public testing::WithParamInterface<ResolveRow> {};

TEST_P(ResolvesPath, component_by_component) {
  EXPECT_EQ(ResolvePathCase(Root + GetParam().Asked), Root + GetParam().Resolved);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Folders, ResolvesPath,
    testing::Values(
        ResolveRow{"existing_path_as_written", "/Texts/readme.txt", "/Texts/readme.txt"},
        ResolveRow{"upper_cased_file", "/TEXTS/README.TXT", "/Texts/readme.txt"},
        ResolveRow{"lower_cased_file", "/texts/notes.txt", "/Texts/Notes.TXT"},
        ResolveRow{"nested_folders", "/TEXTS/OLD/A.TXT", "/Texts/Old/a.txt"},
        ResolveRow{"exact_match_first", "/TWIN", "/TWIN"},
        ResolveRow{"first_match_in_byte_order", "/tWIN", "/TWIN"},
        ResolveRow{"new_file_keeps_its_name", "/TEXTS/NEW.BLK", "/Texts/NEW.BLK"},
        ResolveRow{"rest_after_a_missing_folder_as_written", "/TEXTS/GONE/README.TXT",
                   "/Texts/GONE/README.TXT"},
        ResolveRow{"dot_components_stay", "/TEXTS/./OLD/../README.TXT", "/Texts/./Old/../readme.txt"},
        ResolveRow{"trailing_slash", "/TEXTS/OLD/", "/Texts/Old/"},
        // AnsiUpper turns the euro sign's lead byte 0xE2 into 0xC2.
        ResolveRow{"utf8_name_after_ansi_upper", "/TEXTS/\xC2\x82\xACURO \xC3\xBC" "BER.TXT",
                   "/Texts/\xE2\x82\xACuro \xC3\xBC" "ber.txt"}),
    [](const testing::TestParamInfo<ResolveRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(PathCase, resolves_relative_paths_from_the_current_folder) {
  std::string previous = fs::current_path();
  fs::current_path(Root);
  EXPECT_EQ(ResolvePathCase("TEXTS/README.TXT"), "Texts/readme.txt");
  EXPECT_EQ(ResolvePathCase("NEW.TXT"), "NEW.TXT");
  fs::current_path(previous);
}

TEST_F(PathCase, access_tests_the_resolved_path) {
  EXPECT_EQ(AccessPath((Root + "/TEXTS/README.TXT").c_str(), 0), 0);
  EXPECT_EQ(AccessPath((Root + "/TEXTS").c_str(), 0), 0);  // a folder exists too
  EXPECT_EQ(AccessPath((Root + "/TEXTS/MISSING.TXT").c_str(), 0), -1);
}

TEST(PathCaseEdges, leaves_empty_and_root_paths_alone) {
  EXPECT_EQ(ResolvePathCase(""), "");
  EXPECT_EQ(ResolvePathCase("/"), "/");
}

}  // namespace
