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

// Builds a fresh folder under /tmp for each test and removes it in TearDown. It holds three files
// whose names differ only in case, two folders Pair and PAIR that each contain sub, non-ASCII
// names, and one name in Latin-1.
class PathTree : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/blokka-path-XXXXXX";
    // mkdtemp rewrites the Xs in place, so afterwards pattern holds the created path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = pattern;
    fs::create_directories(Root + "/Texts/Old");
    Touch(Root + "/Texts/readme.txt");
    Touch(Root + "/Texts/Notes.TXT");
    Touch(Root + "/Texts/Old/a.txt");
    Touch(Root + "/Texts/\u20ACuro \u00FCber.txt");
    Touch(Root + "/Texts/\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt");
    Touch(Root + "/Texts/caf\xE9.txt");  // Latin-1, no UTF-8
    Touch(Root + "/twin");
    Touch(Root + "/TWIN");
    Touch(Root + "/Twin");
    fs::create_directories(Root + "/Pair/sub");
    fs::create_directories(Root + "/PAIR/sub");
  }
  void TearDown() override { fs::remove_all(Root); }
  // Writing one byte creates the file.
  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

  std::string Root;
};

// Asked and Resolved are appended to Root. Case is PC_FOUND unless a row sets it.
struct ResolveRow {
  const char* Name;
  const char* Asked;     // below the root
  const char* Resolved;  // below the root
  PathCase Case = PC_FOUND;
};

class ResolvesPath : public PathTree, public testing::WithParamInterface<ResolveRow> {};

// Each component is matched against the folder's entries ignoring case; an exact match wins. With
// several matches and none exact, the path is kept as written and PC_SEVERAL is reported, as with
// "/tWIN" against twin, TWIN and Twin.
TEST_P(ResolvesPath, component_by_component) {
  ResolvedPath found = ResolvePathCase(Root + GetParam().Asked);
  EXPECT_EQ(found.Path, Root + GetParam().Resolved);
  EXPECT_EQ(found.Case, GetParam().Case);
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
        ResolveRow{"several_matches_none_exact", "/tWIN", "/tWIN", PC_SEVERAL},
        ResolveRow{"several_folders_match", "/pair/sub/x.txt", "/pair/sub/x.txt", PC_SEVERAL},
        ResolveRow{"exact_folder_among_several", "/Pair/SUB", "/Pair/sub"},
        ResolveRow{"new_file_keeps_its_name", "/TEXTS/NEW.BLK", "/Texts/NEW.BLK"},
        ResolveRow{"rest_after_a_missing_folder_as_written", "/TEXTS/GONE/README.TXT",
                   "/Texts/GONE/README.TXT"},
        ResolveRow{"dot_components_stay", "/TEXTS/./OLD/../README.TXT", "/Texts/./Old/../readme.txt"},
        ResolveRow{"trailing_slash", "/TEXTS/OLD/", "/Texts/Old/"},
        ResolveRow{"latin_letters", "/TEXTS/\u20ACURO \u00DCBER.TXT", "/Texts/\u20ACuro \u00FCber.txt"},
        ResolveRow{"cyrillic_letters", "/TEXTS/\u0417\u0410\u041C\u0415\u0422\u041A\u0418.TXT",
                   "/Texts/\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt"},
        ResolveRow{"lower_cased_cyrillic", "/texts/\u0437\u0430\u043C\u0435\u0442\u043A\u0438.TXT",
                   "/Texts/\u0437\u0430\u043C\u0435\u0442\u043A\u0438.txt"},
        ResolveRow{"byte_that_is_no_utf8", "/TEXTS/CAF\xE9.TXT", "/Texts/caf\xE9.txt"},
        ResolveRow{"byte_is_not_folded_as_latin1", "/TEXTS/CAF\xC9.TXT", "/Texts/CAF\xC9.TXT"}),
    [](const testing::TestParamInfo<ResolveRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(PathTree, resolves_relative_paths_from_the_current_folder) {
  // The current folder is saved and restored around the checks, and since EXPECT does not return
  // early, the restore always runs.
  std::string previous = fs::current_path();
  fs::current_path(Root);
  EXPECT_EQ(ResolvePathCase("TEXTS/README.TXT").Path, "Texts/readme.txt");
  EXPECT_EQ(ResolvePathCase("NEW.TXT").Path, "NEW.TXT");
  // twIN matches twin, TWIN and Twin, and none of them exactly.
  EXPECT_EQ(ResolvePathCase("twIN").Case, PC_SEVERAL);
  fs::current_path(previous);
}

TEST_F(PathTree, access_tests_the_path_as_written) {
  // AccessPath does no case resolution: the upper-case form gives -1 even though the path exists
  // in another case.
  EXPECT_EQ(AccessPath((Root + "/Texts/readme.txt").c_str(), 0), 0);
  EXPECT_EQ(AccessPath((Root + "/Texts").c_str(), 0), 0);  // a folder exists too
  EXPECT_EQ(AccessPath((Root + "/TEXTS/README.TXT").c_str(), 0), -1);
}

TEST(PathCaseEdges, leaves_empty_and_root_paths_alone) {
  // The empty path and the root come back unchanged.
  EXPECT_EQ(ResolvePathCase("").Path, "");
  EXPECT_EQ(ResolvePathCase("/").Path, "/");
}

}  // namespace
