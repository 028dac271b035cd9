// The blokka binary run as a user runs it: each result's status, message and what it leaves on
// disk; output names, standard streams, overwriting, several inputs, one file under two names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_run.h"
#include "texts.h"

namespace {

// Follows every command-line error message in the CommandLineTest rows, where the status is 64.
const std::string USAGE_HINT =
    "Usage: blokka [OPTION]... [INPUT]...\n"
    "Try 'blokka --help' for more information.\n";

// Nothing was ever written under the output's name, so nothing is said to be deleted.
const std::string LINES_TOO_LONG_TEXT =
    "Input file's lines are too long. Probably the file is already processed.";

// Names each parameterised case after its row, so row names must be unique and made only of
// letters, digits and underscores.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

// Each test gets a fresh directory, and the runs are given its root, so relative names in the
// arguments refer to its files.
class BlokkaTest : public testing::Test {
 protected:
  TestDir dir;
};

// ---- One run per result code: status, message, and the output left behind.

enum class OutputLeft { NONE, EMPTY, SOME, EXACT };

struct ResultRow {
  const char* name;
  std::string input;  // written to in.txt
  std::vector<std::string> args;
  // The expected exit status: 0 success, 1 input not opened, 2 output refused or not opened, 3
  // lines too long.
  int status;
  // The exact text expected on standard error.
  std::string err;
  // The path checked for the result, relative to the test directory.
  const char* output;
  OutputLeft left;
  std::string bytes = "";  // the output's bytes, for EXACT
};

class ResultTest : public BlokkaTest, public testing::WithParamInterface<ResultRow> {};

// sub.d is created for every row, so the directory cases have a real folder to name. Every row
// also expects nothing on standard output and an unchanged in.txt.
TEST_P(ResultTest, ReportsAndLeaves) {
  const ResultRow& row = GetParam();
  dir.Write("in.txt", row.input);
  std::filesystem::create_directory(dir.Path("sub.d"));

  CommandRun run = RunBlokka(dir.Root(), row.args);

  EXPECT_EQ(run.status, row.status);
  EXPECT_EQ(run.err, row.err);
  EXPECT_EQ(run.out, "");
  // ASSERT stops the test here, so a missing file is never read.
  ASSERT_EQ(dir.Exists(row.output), row.left != OutputLeft::NONE);
  if (row.left == OutputLeft::EMPTY) {
    EXPECT_EQ(dir.Read(row.output), "");
  } else if (row.left == OutputLeft::EXACT) {
    EXPECT_EQ(dir.Read(row.output), row.bytes);
  }
  EXPECT_EQ(dir.Read("in.txt"), row.input);
}

// The NUL row needs an explicit length of 21 (one\0 is 4, two\n 8, three\0\0 15, four\n 20, and a
// final \0), because a literal with NULs would be cut at the first one. A leading Ctrl-Z yields an
// empty output. An input named in.blk, whose derived output is also in.blk, fails on opening the
// input first. An output that is a directory does not make sub.d/in.blk.
INSTANTIATE_TEST_SUITE_P(
    Blokka, ResultTest,
    testing::Values(ResultRow{"copies_short_lines",
                              SHORT_TEXT,
                              {"in.txt"},
                              0,
                              "",
                              "in.blk",
                              OutputLeft::EXACT,
                              SHORT_BLOCK},
                    ResultRow{"joins_paragraph",
                              PARAGRAPH_TEXT,
                              {"in.txt"},
                              0,
                              "",
                              "in.blk",
                              OutputLeft::EXACT,
                              PARAGRAPH_BLOCK},
                    ResultRow{"survives_nul_bytes",
                              std::string("one\0two\nthree\0\0four\n\0", 21),
                              {"in.txt"},
                              0,
                              "",
                              "in.blk",
                              OutputLeft::SOME},
                    ResultRow{"missing_input",
                              SHORT_TEXT,
                              {"missing.txt"},
                              1,
                              "blokka: missing.txt: Cannot open input file "
                              "(No such file or directory).\n",
                              "missing.blk",
                              OutputLeft::NONE},
                    ResultRow{"directory_input",
                              SHORT_TEXT,
                              {"sub.d"},
                              1,
                              "blokka: sub.d: Cannot open input file "
                              "(Is a directory).\n",
                              "sub.blk",
                              OutputLeft::NONE},
                    ResultRow{"output_in_missing_directory",
                              SHORT_TEXT,
                              {"-o", "none/out.blk", "in.txt"},
                              2,
                              "blokka: none/out.blk: Cannot open output file "
                              "(No such file or directory).\n",
                              "none",
                              OutputLeft::NONE},
                    ResultRow{"output_is_directory",
                              SHORT_TEXT,
                              {"-o", "sub.d", "in.txt"},
                              2,
                              "blokka: sub.d: Cannot open output file "
                              "(Is a directory).\n",
                              "sub.d/in.blk",
                              OutputLeft::NONE},
                    ResultRow{"lines_too_long",
                              std::string(100000, 'x') + "\n",
                              {"in.txt"},
                              3,
                              "blokka: in.txt: " + LINES_TOO_LONG_TEXT + "\n",
                              "in.blk",
                              OutputLeft::NONE},
                    ResultRow{"empty_input", "", {"in.txt"}, 0, "", "in.blk", OutputLeft::EMPTY},
                    ResultRow{"input_starting_with_ctrl_z",
                              "\x1A" + SHORT_TEXT,
                              {"in.txt"},
                              0,
                              "",
                              "in.blk",
                              OutputLeft::EMPTY},
                    ResultRow{"missing_input_reported_before_output",
                              SHORT_TEXT,
                              {"in.blk"},
                              1,
                              "blokka: in.blk: Cannot open input file "
                              "(No such file or directory).\n",
                              "in.blk",
                              OutputLeft::NONE}),
    RowName<ResultRow>);

// ---- Where a line of more than 923 characters stops the run: only where a line of its own or
// a paragraph would begin with it. Inside a paragraph it is joined, as the last line copied;
// a line of more than 1022 characters comes in pieces, and a piece that begins a line stops it.

struct LongLineRow {
  const char* name;
  // Written to in.txt before the run.
  std::string input;
  std::string output;  // the output's bytes, or "" where the run stops with status 3
};

class LongLineTest : public BlokkaTest, public testing::WithParamInterface<LongLineRow> {};

// Every row runs quietly into out.blk. A row that stops must leave no out.blk, and a row that runs
// must give these bytes exactly.
TEST_P(LongLineTest, StopsOnlyWhereALineBegins) {
  const LongLineRow& row = GetParam();
  dir.Write("in.txt", row.input);

  CommandRun run = RunBlokka(dir.Root(), {"-q", "-o", "out.blk", "in.txt"});

  // An empty expected output marks a stopping row, so no row can expect an empty successful
  // output.
  if (row.output.empty()) {
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "blokka: in.txt: " + LINES_TOO_LONG_TEXT + "\n");
    EXPECT_FALSE(dir.Exists("out.blk"));
  } else {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Read("out.blk"), row.output);
  }
}

// Used as a paragraph's first line, so that the line after it is joined to it.
const std::string LONG_1 = PARAGRAPH_LINES[0];  // 56 characters: long, not too long
// A second paragraph line, so that a long line can come third.
const std::string LONG_2 = PARAGRAPH_LINES[1];

std::string Xs(size_t count) {
  return std::string(count, 'x');
}

// A line on its own is limited to 923 characters: 924 stops. Trailing spaces are dropped before
// counting, so 900 x's plus 100 spaces pass as 900. Joined lines are separated by one space. A
// 1022-character line inside a paragraph is joined, and 1023 stops. A second line of 2045
// characters joins as pieces of 1023 and 1022, but 2046 stops. A last line of 1022 is copied
// alone, while 1023 stops.
INSTANTIATE_TEST_SUITE_P(
    Blokka, LongLineTest,
    testing::Values(
        LongLineRow{"first_line_of_924_stops", Xs(924) + "\nshort\n", ""},
        LongLineRow{"first_line_of_923_goes_alone", Xs(923) + "\nshort\n",
                    Xs(923) + "\r\nshort\r\n"},
        LongLineRow{"spaces_at_the_end_not_counted", Xs(900) + std::string(100, ' ') + "\nshort\n",
                    Xs(900) + "\r\nshort\r\n"},
        LongLineRow{"after_empty_line_stops", LONG_1 + "\n\n" + Xs(1000) + "\nshort\n", ""},
        LongLineRow{"after_short_line_stops", "short\n" + Xs(1000) + "\nshort\n", ""},
        LongLineRow{"after_line_that_goes_alone_stops",
                    LONG_1 + "\nshort\n" + Xs(1000) + "\nshort\n", ""},
        LongLineRow{"beginning_with_space_stops", LONG_1 + "\n " + Xs(1000) + "\nshort\n", ""},
        LongLineRow{"second_line_of_paragraph_joined", LONG_1 + "\n" + Xs(1000) + "\nshort\n",
                    LONG_1 + " " + Xs(1000) + " short"},
        LongLineRow{"third_line_of_1022_joined",
                    LONG_1 + "\n" + LONG_2 + "\n" + Xs(1022) + "\nshort\n",
                    LONG_1 + " " + LONG_2 + " " + Xs(1022) + " short"},
        LongLineRow{"third_line_of_1023_in_pieces_stops",
                    LONG_1 + "\n" + LONG_2 + "\n" + Xs(1023) + "\nshort\n", ""},
        LongLineRow{"after_short_line_inside_paragraph_joined",
                    LONG_1 + "\n" + LONG_2 + "\nshort\n" + Xs(1000) + "\nshort\n",
                    LONG_1 + " " + LONG_2 + " short " + Xs(1000) + " short"},
        LongLineRow{"second_line_of_2045_joined_in_two_pieces",
                    LONG_1 + "\n" + Xs(2045) + "\nshort\n",
                    LONG_1 + " " + Xs(1023) + " " + Xs(1022) + " short"},
        LongLineRow{"second_line_of_2046_stops", LONG_1 + "\n" + Xs(2046) + "\nshort\n", ""},
        LongLineRow{"last_line_copied", "short\n" + Xs(1022) + "\n",
                    "short\r\n" + Xs(1022) + "\r\n"},
        LongLineRow{"last_line_of_1023_in_pieces_stops", "short\n" + Xs(1023) + "\n", ""}),
    RowName<LongLineRow>);

// A device is written to, not overwritten: no question, and it must survive the failed run,
// whose clean-up deletes only a regular file.
TEST_F(BlokkaTest, WriteErrorOnDeviceLeavesDevice) {
  // /dev/full accepts the open but fails each write with ENOSPC, which gives status 5.
  dir.Write("in.txt", SHORT_TEXT);
  CommandRun run = RunBlokka(dir.Root(), {"-o", "/dev/full", "in.txt"});
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err,
            "blokka: /dev/full: Error in writing output file (No space left on device).\n");
  // stat checks that /dev/full is still a character device after the failed run.
  struct stat st;
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(BlokkaTest, WriteErrorOnStandardOutput) {
  // The test's own descriptor is closed after the run.
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ChildSetup setup;
  setup.input = SHORT_TEXT;
  setup.outputFd = full;
  CommandRun run = RunBlokka(dir.Root(), {"-"}, setup);
  close(full);
  EXPECT_EQ(run.status, 5);
  // Standard output is named in the message as "standard output".
  EXPECT_EQ(run.err,
            "blokka: standard output: Error in writing output file (No space left on device).\n");
}

// Past RLIMIT_FSIZE a write fails instead of the signal ending the command; the half-written
// temporary is removed, and no file appears under the output's name.
TEST_F(BlokkaTest, WriteErrorPastFileSizeLimitLeavesNoOutput) {
  // The 1000 lines take 8890 bytes (10 of 7, 90 of 8, 900 of 9), well past the 4096-byte limit, so
  // the output write must fail.
  std::string input;
  for (int i = 0; i < 1000; ++i) input += "line " + std::to_string(i) + "\n";
  dir.Write("in.txt", input);
  ChildSetup setup;
  setup.fileSizeLimit = 4096;
  CommandRun run = RunBlokka(dir.Root(), {"in.txt"}, setup);
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err, "blokka: in.blk: Error in writing output file (File too large).\n");
  // Only in.txt may remain in the directory: neither in.blk nor any other file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()),
                          std::filesystem::directory_iterator()),
            1);
}

// A read that fails after the first lines: standard input is a socket whose peer is closed
// with unread data of its own, so that after the text the command's read gets ECONNRESET.
TEST_F(BlokkaTest, ReadErrorAfterFirstLinesLeavesNoOutput) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const int ours = ends[0];
  const int childs = ends[1];
  // A byte from the child's end waits unread at our end, so that closing our end resets the
  // connection.
  ASSERT_EQ(write(childs, "!", 1), 1);  // left unread at our end
  // The text is written before the close, so the command reads it before the error arrives.
  ASSERT_EQ(write(ours, PARAGRAPH_TEXT.data(), PARAGRAPH_TEXT.size()),
            static_cast<ssize_t>(PARAGRAPH_TEXT.size()));
  close(ours);

  ChildSetup setup;
  setup.inputFd = childs;
  CommandRun run = RunBlokka(dir.Root(), {"-o", "out.blk", "-"}, setup);
  // Our copy of the child's end is closed only after the run.
  close(childs);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err,
            "blokka: standard input: Error in reading input file (Connection reset by peer).\n");
  EXPECT_FALSE(dir.Exists("out.blk"));
}

// Root reads a mode-000 file anyway, so where this process can, the command runs without that
// power. It stays the same user rather than becoming another: a clone in a folder of mode 700,
// such as root's home, must still let it reach its binary and this test's folder.
TEST_F(BlokkaTest, UnreadableInput) {
  dir.Write("locked.txt", SHORT_TEXT);
  ASSERT_EQ(chmod(dir.Path("locked.txt").c_str(), 0), 0);
  ChildSetup setup;
  // If the probe opens the mode-000 file, this process overrides file permissions, and the command
  // must be started without that power to see the denial.
  const int probe = open(dir.Path("locked.txt").c_str(), O_RDONLY | O_CLOEXEC);
  if (probe >= 0) {
    close(probe);
    if (!CanWithholdFileOverride()) {
      GTEST_SKIP() << "this process reads a mode-000 file, and without CAP_SETPCAP it cannot "
                      "start the command without that power";
    }
    setup.withoutFileOverride = true;
  }
  CommandRun run = RunBlokka(dir.Root(), {"locked.txt"}, setup);
  // Status 1, the input-open failure, with no output made.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "blokka: locked.txt: Cannot open input file (Permission denied).\n");
  EXPECT_FALSE(dir.Exists("locked.blk"));
}

// Help or version text that cannot be written is a failure, not a silent success.
TEST_F(BlokkaTest, HelpAndVersionToFullDeviceFail) {
  // Each option gets its own descriptor on /dev/full, opened and closed within its iteration.
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ChildSetup setup;
    setup.outputFd = full;
    CommandRun run = RunBlokka(dir.Root(), {option}, setup);
    close(full);
    EXPECT_EQ(run.status, 1);
    // Status 1 here, with the bare error text rather than the output-file message that gives
    // status 5.
    EXPECT_EQ(run.err, "blokka: standard output: No space left on device\n");
  }
}

// ---- Output names derived from the input's path.

struct OutputNameRow {
  const char* name;
  // Path of the input, relative to the test directory.
  const char* input;
  // The output the name should become, relative to the test directory.
  const char* output;
  bool absolute = false;  // give the input as an absolute path
};

class OutputNameTest : public BlokkaTest, public testing::WithParamInterface<OutputNameRow> {};

// Parent folders are made first for nested inputs such as dir.d/ch.1.txt. For a top-level input
// the parent is the test directory itself, and creating it again does nothing.
TEST_P(OutputNameTest, DerivesOutput) {
  const OutputNameRow& row = GetParam();
  std::filesystem::create_directories(std::filesystem::path(dir.Path(row.input)).parent_path());
  dir.Write(row.input, SHORT_TEXT);

  // With absolute set, the argument is the full path, and the output must still appear beside the
  // input.
  CommandRun run = RunBlokka(dir.Root(), {row.absolute ? dir.Path(row.input) : row.input});

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(dir.Exists(row.output));
  EXPECT_EQ(dir.Read(row.output), SHORT_BLOCK);
}

// Only the last dot starts an extension, so ..x.y becomes ..x.blk. A leading dot starts no
// extension, so .profile gains .blk. A name of only dots keeps them all: ... becomes ....blk. A
// trailing dot is dropped. An upper-case .TXT is replaced too.
INSTANTIATE_TEST_SUITE_P(
    Blokka, OutputNameTest,
    testing::Values(
        OutputNameRow{"replaces_extension", "notes.txt", "notes.blk"},
        OutputNameRow{"replaces_last_extension_only", "dir.d/ch.1.txt", "dir.d/ch.1.blk"},
        OutputNameRow{"keeps_hidden_name", ".profile", ".profile.blk"},
        OutputNameRow{"appends_to_plain_name", "README", "README.blk"},
        OutputNameRow{"drops_trailing_dot", "a.", "a.blk"},
        OutputNameRow{"keeps_leading_dots", "..x.y", "..x.blk"},
        OutputNameRow{"keeps_dots_only_name", "...", "....blk"},
        OutputNameRow{"keeps_case_in_absolute_path", "abs/Notes.TXT", "abs/Notes.blk", true}),
    RowName<OutputNameRow>);

// ---- Standard input and output, and -o.

struct StreamRow {
  const char* name;
  // A lone "-" as input means standard input, and "-o -" means standard output.
  std::vector<std::string> args;
  // Fed to the command's standard input; empty for rows that read in.txt.
  std::string stdinText;
  std::string out;   // expected on standard output
  // The check is that no other file appears.
  const char* file;  // the one file expected besides in.txt, or null
};

class StreamTest : public BlokkaTest, public testing::WithParamInterface<StreamRow> {};

// in.txt always holds SHORT_TEXT while standard input holds the row's text, so the expected output
// shows which one was read.
TEST_P(StreamTest, WritesWhereAsked) {
  const StreamRow& row = GetParam();
  dir.Write("in.txt", SHORT_TEXT);
  ChildSetup setup;
  setup.input = row.stdinText;

  CommandRun run = RunBlokka(dir.Root(), row.args, setup);

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, row.out);
  std::vector<std::string> files;
  // Every entry except in.txt counts, so a derived name such as in.blk would fail the row.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Root())) {
    if (entry.path().filename() != "in.txt") files.push_back(entry.path().filename());
  }
  if (row.file) {
    ASSERT_EQ(files, std::vector<std::string>{row.file});
    EXPECT_EQ(dir.Read(row.file), PARAGRAPH_BLOCK);
  } else {
    EXPECT_TRUE(files.empty());
  }
}

// Only stdin_to_file makes a file, and it must hold the standard input's block.
INSTANTIATE_TEST_SUITE_P(
    Blokka, StreamTest,
    testing::Values(
        StreamRow{"stdin_to_stdout", {"-"}, PARAGRAPH_TEXT, PARAGRAPH_BLOCK, nullptr},
        StreamRow{"file_to_stdout", {"-o", "-", "in.txt"}, "", SHORT_BLOCK, nullptr},
        StreamRow{"stdin_to_file", {"-o", "out.doc", "-"}, PARAGRAPH_TEXT, "", "out.doc"},
        StreamRow{
            "stdin_to_stdout_named", {"-o", "-", "-"}, PARAGRAPH_TEXT, PARAGRAPH_BLOCK, nullptr}),
    RowName<StreamRow>);

// The reformatting options reach the engine, alone and together.
TEST_F(BlokkaTest, ReformattingOptionsShapeTheOutput) {
  // The two lines are 55 and 56 characters, which are joined by default but both short under a
  // limit of 60.
  const std::string list =
      "a list item that is fifty-five characters long, or so\n"
      "and another one, of fifty-six characters, just the same\n";
  // 24 characters of prefix plus 1000 x's make a 1024-character line.
  const std::string url = "see https://example.org/" + std::string(1000, 'x') + "\n";
  const std::string para =
      "A paragraph of long lines, with a word that is hyph-\n"
      "enated at the end of the first of its two long lines.\n\n";
  // With no input named, each row reads standard input and writes standard output. With -u the
  // expected lines end in LF, while --join-hyphens output ends in CR LF.
  struct Row {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int status;
  } rows[] = {
      {{"-u"},
       list,
       "a list item that is fifty-five characters long, or so and another one, "
       "of fifty-six characters, just the same\n",
       0},
      {{"-u", "--short=60"}, list, list, 0},
      {{"-u"}, url + list, "", 3},
      {{"-u", "--keep-long", "--short", "60"}, url + list, url + list, 0},
      {{"--join-hyphens"},
       para,
       "A paragraph of long lines, with a word that is hyphenated at "
       "the end of the first of its two long lines.\r\n\r\n",
       0},
  };
  for (const Row& row : rows) {
    // Labels any failure with the row's arguments.
    SCOPED_TRACE(testing::PrintToString(row.args));
    ChildSetup setup;
    setup.input = row.input;
    CommandRun run = RunBlokka(dir.Root(), row.args, setup);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, row.out);
  }
}

TEST_F(BlokkaTest, OutputOptionNamesFile) {
  dir.Write("in.txt", PARAGRAPH_TEXT);
  CommandRun run = RunBlokka(dir.Root(), {"-o", "result.txt", "in.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("result.txt"), PARAGRAPH_BLOCK);
  // With -o, no derived in.blk is made.
  EXPECT_FALSE(dir.Exists("in.blk"));
}

// ---- An existing output.

TEST_F(BlokkaTest, ExistingOutputRefusedWithoutTerminal) {
  dir.Write("in.txt", SHORT_TEXT);
  dir.Write("in.blk", "older work\r\n");
  // This run has no terminal, so an existing output is refused with status 2 rather than asked
  // about.
  CommandRun run = RunBlokka(dir.Root(), {"in.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "blokka: in.blk: Output file exists; use -f to overwrite.\n");
  // The earlier content must survive untouched.
  EXPECT_EQ(dir.Read("in.blk"), "older work\r\n");
}

TEST_F(BlokkaTest, ForceOverwritesExistingOutput) {
  dir.Write("in.txt", SHORT_TEXT);
  // The old 10000 bytes are longer than the new block, so an exact match afterwards shows the file
  // was cut down and no tail was left.
  dir.Write("in.blk", std::string(10000, 'o'));
  CommandRun run = RunBlokka(dir.Root(), {"-f", "in.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("in.blk"), SHORT_BLOCK);
}

// ---- Several inputs: each runs; the status is the first failure's.

TEST_F(BlokkaTest, SeveralInputsAllRunFirstFailureCounts) {
  dir.Write("first.txt", SHORT_TEXT);
  // A first line of 2000 characters stops this input with status 3.
  dir.Write("long.txt", std::string(2000, 'x') + "\n");
  dir.Write("last.txt", PARAGRAPH_TEXT);
  CommandRun run =
      RunBlokka(dir.Root(), {"-v", "first.txt", "long.txt", "missing.txt", "last.txt"});
  // The missing file's status 1 comes later and does not replace the 3.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "blokka: first.txt: Reformatting finished.\n"
            "blokka: long.txt: " +
                LINES_TOO_LONG_TEXT +
                "\n"
                "blokka: missing.txt: Cannot open input file (No such file or directory).\n"
                "blokka: last.txt: Reformatting finished.\n");
  // Inputs after the failures are still reformatted.
  EXPECT_EQ(dir.Read("first.blk"), SHORT_BLOCK);
  EXPECT_EQ(dir.Read("last.blk"), PARAGRAPH_BLOCK);
}

TEST_F(BlokkaTest, SeveralInputsFailuresPrintedWithoutVerbose) {
  dir.Write("first.txt", SHORT_TEXT);
  std::filesystem::create_directory(dir.Path("sub"));
  // Without -v, successes print nothing and only the failures are reported. The status is 1, from
  // the first failure.
  CommandRun run = RunBlokka(dir.Root(), {"missing.txt", "first.txt", "sub"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "blokka: missing.txt: Cannot open input file (No such file or directory).\n"
            "blokka: sub: Cannot open input file (Is a directory).\n");
  EXPECT_EQ(dir.Read("first.blk"), SHORT_BLOCK);
}

// ---- One file under two path texts: refused before anything is touched, with or without -f.

struct SameFileRow {
  const char* name;
  // Rewritten by Expand before each run.
  std::vector<std::string> args;  // "@/" stands for the test directory's absolute path
  // The output as the message must show it, expanded the same way.
  std::string shownOutput;
  // For rows whose input is "-", standard input then refers to in.txt.
  bool stdinFromInput = false;  // standard input opened on in.txt
};

class SameFileTest : public BlokkaTest, public testing::WithParamInterface<SameFileRow> {
 protected:
  // rfind at position 0 only tests for the prefix: "@/in.txt" becomes dir.Path("in.txt"), and any
  // other argument is passed unchanged.
  std::string Expand(const std::string& arg) const {
    return arg.rfind("@/", 0) == 0 ? dir.Path(arg.substr(2)) : arg;
  }
};

TEST_P(SameFileTest, RefusesOneFileUnderTwoNames) {
  const SameFileRow& row = GetParam();
  dir.Write("in.txt", PARAGRAPH_TEXT);
  dir.Write("x.blk", SHORT_TEXT);
  // The relative symlink target resolves inside the test directory, and the hard link is the same
  // file under a second name.
  ASSERT_EQ(symlink("in.txt", dir.Path("link.txt").c_str()), 0);
  ASSERT_EQ(link(dir.Path("in.txt").c_str(), dir.Path("hard.txt").c_str()), 0);

  // Each row runs twice, and -f must not change the refusal.
  for (bool force : {false, true}) {
    SCOPED_TRACE(force ? "with -f" : "without -f");
    std::vector<std::string> args;
    if (force) args.push_back("-f");
    for (const std::string& arg : row.args) args.push_back(Expand(arg));
    ChildSetup setup;
    if (row.stdinFromInput) {
      // Opened afresh for each run and closed after it.
      setup.inputFd = open(dir.Path("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(setup.inputFd, 0);
    }

    CommandRun run = RunBlokka(dir.Root(), args, setup);
    if (row.stdinFromInput) close(setup.inputFd);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "blokka: " + Expand(row.shownOutput) +
                           ": Output filename is same as input filename.\n");
    // Neither the input nor x.blk may be changed by the refused run.
    EXPECT_EQ(dir.Read("in.txt"), PARAGRAPH_TEXT);
    EXPECT_EQ(dir.Read("x.blk"), SHORT_TEXT);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blokka, SameFileTest,
    testing::Values(SameFileRow{"derived_name_is_input", {"x.blk"}, "x.blk"},
                    SameFileRow{"same_text", {"-o", "in.txt", "in.txt"}, "in.txt"},
                    SameFileRow{"symlink", {"-o", "link.txt", "in.txt"}, "link.txt"},
                    SameFileRow{"absolute_and_relative", {"-o", "@/in.txt", "in.txt"}, "@/in.txt"},
                    SameFileRow{"dot_slash", {"-o", "./in.txt", "in.txt"}, "./in.txt"},
                    SameFileRow{"hard_link", {"-o", "hard.txt", "in.txt"}, "hard.txt"},
                    SameFileRow{"stdin_is_output", {"-o", "in.txt", "-"}, "in.txt", true}),
    RowName<SameFileRow>);

// ---- The command line itself.

struct CommandLineRow {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
  // If null, the test checks that in.blk was not made.
  const char* made = nullptr;  // the output file the run makes, if any
  // Used for help and version, whose text goes on past the part checked.
  bool outPrefix = false;      // out only begins the expected standard output
};

class CommandLineTest : public BlokkaTest, public testing::WithParamInterface<CommandLineRow> {};

TEST_P(CommandLineTest, ParsesAsGiven) {
  const CommandLineRow& row = GetParam();
  dir.Write("in.txt", SHORT_TEXT);
  // The file named -v is the input for the row where -- ends the options.
  dir.Write("-v", SHORT_TEXT);

  CommandRun run = RunBlokka(dir.Root(), row.args);

  EXPECT_EQ(run.status, row.status);
  EXPECT_EQ(run.err, row.err);
  if (row.outPrefix) {
    EXPECT_EQ(run.out.substr(0, row.out.size()), row.out);
  } else {
    EXPECT_EQ(run.out, row.out);
  }
  if (row.made) {
    EXPECT_TRUE(dir.Exists(row.made));
  } else {
    EXPECT_FALSE(dir.Exists("in.blk"));
  }
}

// Usage errors give status 64 and end with USAGE_HINT. Options may follow inputs, and -q does not
// silence -v. A long option matches any unique prefix, so --verb, --vers and --k are accepted,
// while --v and --ve match both --verbose and --version. An empty name matches all eleven, listed
// in order. The short-line limit takes 1 to 900 and rejects "6O" or an empty value. -o allows one
// input only.
INSTANTIATE_TEST_SUITE_P(
    Blokka, CommandLineTest,
    testing::Values(
        CommandLineRow{
            "help", {"--help"}, 0, "Usage: blokka [OPTION]... [INPUT]...\n", "", nullptr, true},
        CommandLineRow{"version",
                       {"--version"},
                       0,
                       "blokka (WBLOKKA) " BLOKKA_VERSION "\nCopyright (C) The WBLOKKA authors.\n",
                       "",
                       nullptr,
                       true},
        CommandLineRow{"verbose",
                       {"-v", "in.txt"},
                       0,
                       "",
                       "blokka: in.txt: Reformatting finished.\n",
                       "in.blk"},
        CommandLineRow{"quiet_prints_nothing", {"-q", "in.txt"}, 0, "", "", "in.blk"},
        CommandLineRow{"quiet_keeps_verbose",
                       {"-qv", "in.txt"},
                       0,
                       "",
                       "blokka: in.txt: Reformatting finished.\n",
                       "in.blk"},
        CommandLineRow{"bundled_flags",
                       {"-fvq", "in.txt"},
                       0,
                       "",
                       "blokka: in.txt: Reformatting finished.\n",
                       "in.blk"},
        CommandLineRow{"option_after_input",
                       {"in.txt", "-v"},
                       0,
                       "",
                       "blokka: in.txt: Reformatting finished.\n",
                       "in.blk"},
        CommandLineRow{"double_dash_ends_options", {"--", "-v"}, 0, "", "", "-v.blk"},
        CommandLineRow{"long_options",
                       {"--force", "--quiet", "--verbose", "--output=in.blk", "in.txt"},
                       0,
                       "",
                       "blokka: in.txt: Reformatting finished.\n",
                       "in.blk"},
        CommandLineRow{"unknown_option",
                       {"-x", "in.txt"},
                       64,
                       "",
                       "blokka: option '-x' is unknown\n" + USAGE_HINT},
        CommandLineRow{"unknown_option_in_bundle",
                       {"-fz", "in.txt"},
                       64,
                       "",
                       "blokka: option '-z' is unknown\n" + USAGE_HINT},
        CommandLineRow{"unknown_long_option",
                       {"--forced", "in.txt"},
                       64,
                       "",
                       "blokka: option '--forced' is unknown\n" + USAGE_HINT},
        CommandLineRow{"ambiguous_prefix",
                       {"--ver", "in.txt"},
                       64,
                       "",
                       "blokka: option '--ver' is ambiguous; possibilities: '--verbose' "
                       "'--version'\n" +
                           USAGE_HINT},
        CommandLineRow{"ambiguous_shortest_prefix",
                       {"in.txt", "--v"},
                       64,
                       "",
                       "blokka: option '--v' is ambiguous; possibilities: '--verbose' "
                       "'--version'\n" +
                           USAGE_HINT},
        CommandLineRow{"ambiguous_prefix_with_value",
                       {"--ve=1", "in.txt"},
                       64,
                       "",
                       "blokka: option '--ve' is ambiguous; possibilities: '--verbose' "
                       "'--version'\n" +
                           USAGE_HINT},
        CommandLineRow{"empty_name_matches_all",
                       {"--=x", "in.txt"},
                       64,
                       "",
                       "blokka: option '--' is ambiguous; possibilities: '--force' '--quiet' "
                       "'--verbose' '--unix' '--output' '--jobs' '--short' '--keep-long' "
                       "'--join-hyphens' '--help' '--version'\n" +
                           USAGE_HINT},
        CommandLineRow{"unique_prefix_of_verbose",
                       {"--verb", "in.txt"},
                       0,
                       "",
                       "blokka: in.txt: Reformatting finished.\n",
                       "in.blk"},
        CommandLineRow{"unique_prefix_of_version",
                       {"--vers"},
                       0,
                       "blokka (WBLOKKA) " BLOKKA_VERSION "\n",
                       "",
                       nullptr,
                       true},
        CommandLineRow{"unique_prefix_of_keep_long", {"--k", "-q", "in.txt"}, 0, "", "", "in.blk"},
        CommandLineRow{"value_for_flag",
                       {"--force=yes", "in.txt"},
                       64,
                       "",
                       "blokka: option '--force' takes no argument\n" + USAGE_HINT},
        CommandLineRow{"long_output_without_name",
                       {"in.txt", "--output"},
                       64,
                       "",
                       "blokka: option '--output' needs an argument\n" + USAGE_HINT},
        CommandLineRow{"value_for_help",
                       {"--help=all"},
                       64,
                       "",
                       "blokka: option '--help' takes no argument\n" + USAGE_HINT},
        CommandLineRow{"output_without_name",
                       {"in.txt", "-o"},
                       64,
                       "",
                       "blokka: option '-o' needs an argument\n" + USAGE_HINT},
        CommandLineRow{
            "short_limit_zero",
            {"--short=0", "in.txt"},
            64,
            "",
            "blokka: invalid short-line limit '0': give a number from 1 to 900\n" + USAGE_HINT},
        CommandLineRow{
            "short_limit_too_large",
            {"--short=901", "in.txt"},
            64,
            "",
            "blokka: invalid short-line limit '901': give a number from 1 to 900\n" + USAGE_HINT},
        CommandLineRow{
            "short_limit_not_a_number",
            {"--short", "6O", "in.txt"},
            64,
            "",
            "blokka: invalid short-line limit '6O': give a number from 1 to 900\n" + USAGE_HINT},
        CommandLineRow{
            "short_limit_empty",
            {"--short=", "in.txt"},
            64,
            "",
            "blokka: invalid short-line limit '': give a number from 1 to 900\n" + USAGE_HINT},
        CommandLineRow{"short_limit_without_value",
                       {"in.txt", "--short"},
                       64,
                       "",
                       "blokka: option '--short' needs an argument\n" + USAGE_HINT},
        CommandLineRow{"value_for_keep_long",
                       {"--keep-long=yes", "in.txt"},
                       64,
                       "",
                       "blokka: option '--keep-long' takes no argument\n" + USAGE_HINT},
        CommandLineRow{"output_with_two_inputs",
                       {"-o", "out.blk", "in.txt", "in.txt"},
                       64,
                       "",
                       "blokka: -o OUTPUT takes one INPUT only\n" + USAGE_HINT}),
    RowName<CommandLineRow>);

}  // namespace
