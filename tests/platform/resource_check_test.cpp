// Tests of the build's resource check, run as the build runs it: on a set of files written to a
// fresh folder, its exit status and the file, line and fault it names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Status keeps -1 when popen fails or the check ends without a normal exit, so such a run matches
// no row's status of 0, 1 or 2.
struct CheckRun {
  int Status = -1;
  std::string Output;
};

// Runs the check in folder on the named files; {} in the output stands for the folder.
CheckRun RunCheck(const std::string& folder, const std::vector<std::string>& names) {
  std::string command = BLOKKA_RESOURCE_CHECK;
  // Each file goes to the shell as folder/name in single quotes, so blanks in the path stay one
  // argument; argument order follows the row's Files.
  for (const std::string& name : names) command += " '" + folder + "/" + name + "'";
  // Error output joins the pipe, so the faults and the usage line end up in Output with anything
  // written to standard output.
  command += " 2>&1";
  CheckRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.Output += buffer;
  int status = pclose(pipe);
  // pclose gives a wait status; only a normal exit's code is kept.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Every occurrence of the folder is replaced, so "/tmp/blokka-check-a1b2c3/bad.rc:3: ..."
  // becomes "{}/bad.rc:3: ...". The loop ends because "{}" cannot contain the folder's path.
  for (std::size_t at; (at = run.Output.find(folder)) != std::string::npos;) {
    run.Output.replace(at, folder.size(), "{}");
  }
  return run;
}

// GOOD_SCRIPT includes ids.h and uses IDC_A, so any set with the script needs this header, as the
// include_not_in_the_set row shows.
const char* const GOOD_HEADER = "#pragma once\n#define IDC_A 5\n";
const char* const GOOD_SCRIPT =
    "#include \"ids.h\"\n"
    "A DIALOG 1, 2, 3, 4\n"
    "BEGIN\n"
    "  CONTROL \"\", IDC_A, \"Edit\", WS_CHILD, 1, 2, 3, 4\n"
    "END\n";

struct CheckRow {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Files;  // name and text, in argument order
  int Status;
  const char* Output;
};

// Names a failing row in gtest's messages by its Name rather than by a dump of its bytes.
void PrintTo(const CheckRow& row, std::ostream* out) {
  *out << row.Name;
}

class ResourceCheck : public testing::TestWithParam<CheckRow> {};

TEST_P(ResourceCheck, names_the_file_and_line_of_a_fault) {
  // mkdtemp rewrites the Xs in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/blokka-check-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  std::vector<std::string> names;
  for (const auto& [name, text] : GetParam().Files) {
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the check reads it.
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
    names.push_back(name);
  }
  CheckRun run = RunCheck(folder, names);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(run.Status, GetParam().Status);
  EXPECT_EQ(run.Output, GetParam().Output);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sets, ResourceCheck,
    testing::Values(
        CheckRow{"good_script_with_its_header", {{"good.rc", GOOD_SCRIPT}, {"ids.h", GOOD_HEADER}, {"a.icon", "x"}}, 0, ""},
        CheckRow{"unknown_name", {{"ids.h", GOOD_HEADER}, {"bad.rc", "#include \"ids.h\"\n\nA DIALOG 1, 2, 3, IDC_AA\nBEGIN\nEND\n"}},
                 1, "{}/bad.rc:3: error: unknown name IDC_AA\n"},
        CheckRow{"bad_number", {{"bad.rc", "A DIALOG 1, 2, 3, 4\nSTYLE 0x5G\nBEGIN\nEND\n"}},
                 1, "{}/bad.rc:2: error: malformed number 0x5G\n"},
        CheckRow{"fault_in_the_header", {{"good.rc", GOOD_SCRIPT}, {"ids.h", "\n#define IDC_A 07x\n"}},
                 1, "{}/ids.h:2: error: malformed number 07x\n"},
        CheckRow{"include_not_in_the_set", {{"good.rc", GOOD_SCRIPT}},
                 1, "{}/good.rc:1: error: cannot find included file ids.h\n"},
        CheckRow{"every_script_is_checked", {{"ids.h", GOOD_HEADER}, {"good.rc", GOOD_SCRIPT}, {"bad.rc", "A MENU\n"}},
                 1, "{}/bad.rc:1: error: expected DIALOG or ICON\n"},
        CheckRow{"no_files", {}, 2, "usage: blokka_resource_check FILE...\n"}),
    [](const testing::TestParamInfo<CheckRow>& row) { return std::string(row.param.Name); });
// clang-format on

}  // namespace
