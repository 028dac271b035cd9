// Word assembly and the output buffer: the held-back word, white space as separators, the check
// points at which the buffer goes to the file, and appends that would not fit.
#include "word_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "line_input.h"
#include "test_files.h"

namespace {

class WordOutput : public testing::Test {
 protected:
  void SetUp() override {
    fd_ = MemoryFile("");
    StartOutput(fd_);
  }
  void TearDown() override { close(fd_); }

  // What the file holds, including what is still pending.
  std::string Written() {
    EXPECT_TRUE(WriteOutput());
    return ReadDescriptor(fd_);
  }

  static const TextLine& AsLine(const std::string& text) {
    static TextLine line;
    memcpy(line.text, text.data(), text.size());
    line.length = static_cast<int>(text.size());
    return line;
  }
  static void Start(const std::string& text) { StartWords(AsLine(text)); }
  static void Split(const std::string& text) { SplitWords(AsLine(text)); }

  int fd_ = -1;
};

TEST_F(WordOutput, JoinsWordsOfTwoLinesWithSingleSpaces) {
  Start("  one   two\tthree\n");
  EXPECT_EQ(PendingOutput(), strlen("one two "));  // "three" is held back
  Split("four five\n");
  EndWordsWithNewline();
  EXPECT_EQ(Written(), "one two three four five\r\n");
}

TEST_F(WordOutput, WhiteSpaceOnlyLeavesPendingWord) {
  Start("word\n");
  Split(" \t\n");
  Split("");
  EXPECT_EQ(PendingOutput(), 0u);
  EndWordsWithNewline();
  EXPECT_EQ(Written(), "word\r\n");
}

TEST_F(WordOutput, NoWordsGiveLoneNewline) {
  Start(" \t \n");
  EndWordsWithNewline();
  EXPECT_EQ(Written(), "\r\n");
}

TEST_F(WordOutput, AllSixWhiteSpaceBytesSeparateAndHighBytesDoNot) {
  Start("a\tb\vc\fd\re f\n\xE9t\xE9 \xA0\xFF");
  EndWordsWithNewline();
  EXPECT_EQ(Written(), "a b c d e f \xE9t\xE9 \xA0\xFF\r\n");
}

TEST_F(WordOutput, FirstWordIsHeldBackAndEmittedOnlyByTheNext) {
  Start("alpha");
  EXPECT_EQ(PendingOutput(), 0u);
  Split("\tbeta\n");
  EXPECT_EQ(PendingOutput(), 6u);
  EmitPendingWord();
  EXPECT_EQ(Written(), "alpha beta");
}

// The held-back word is kept aside once it has gone out or other bytes follow it; words of
// every length around the copy's block sizes must come back whole.
TEST_F(WordOutput, KeptAsideWordComesBackWhole) {
  for (size_t length : {1, 4, 15, 16, 17, 63, 64, 65, 200, 1000}) {
    std::string word(length, 'w');
    for (size_t i = 0; i < length; ++i) word[i] = static_cast<char>('a' + i % 26);
    SCOPED_TRACE(length);
    ftruncate(fd_, 0);
    lseek(fd_, 0, SEEK_SET);
    StartOutput(fd_);
    Start("x " + word + "\n");
    EndWordsWithNewline();
    EndWordsWithNewline();
    EmitBytes("-", 1);
    Split("y\n");
    EndWordsWithNewline();
    EXPECT_EQ(Written(), "x " + word + "\r\n" + word + "\r\n-" + word + " y\r\n");
  }
}

TEST_F(WordOutput, StartWordsForgetsTheWordOfTheLastParagraph) {
  Start("old words\n");
  EndWordsWithNewline();
  Start("new\n");
  EndWordsWithNewline();
  EXPECT_EQ(Written(), "old words\r\nnew\r\n");
}

TEST_F(WordOutput, WordsLongerThanAnyWordBufferPassWhole) {
  std::string longWord(1000, 'w');
  Start("x " + longWord + "\n");
  Split(longWord + " y\n");
  EndWordsWithNewline();
  EXPECT_EQ(Written(), "x " + longWord + " " + longWord + " y\r\n");
}

TEST_F(WordOutput, CheckPointWritesOnlyAboveThreshold) {
  std::string block(FLUSH_THRESHOLD, 'b');
  EmitBytes(block.data(), block.size());
  FlushOutputIfFull();
  EXPECT_EQ(PendingOutput(), static_cast<size_t>(FLUSH_THRESHOLD));

  EmitBytes("c", 1);
  FlushOutputIfFull();
  EXPECT_EQ(PendingOutput(), 0u);

  EmitBytes("d", 1);
  EXPECT_EQ(PendingOutput(), 1u);
  EXPECT_EQ(Written(), block + "cd");
}

TEST_F(WordOutput, AppendsBetweenCheckPointsNeverOverrunTheBuffer) {
  std::string filler(FLUSH_THRESHOLD, 'f');
  EmitBytes(filler.data(), filler.size());
  std::string expected = filler;
  std::string words;
  for (int line = 0; line < 4; ++line) {
    std::string text = Words(1022, static_cast<char>('a' + line));
    line == 0 ? Start(text) : Split(text);
    words += (words.empty() ? "" : " ") + text;
  }
  EndWordsWithNewline();
  std::string big(OUTPUT_BUFFER_SIZE + 100, 'g');
  EmitBytes(big.data(), big.size());
  EXPECT_EQ(Written(), expected + words + "\r\n" + big);
}

TEST_F(WordOutput, EveryNewlineGoesOutAsCrLf) {
  for (const char* line : {"\n", "\n", "a\n", "b"}) EmitBytes(line, strlen(line));
  EXPECT_EQ(Written(), "\r\n\r\na\r\nb");
}

// Words longer than a block, and white space at every place a block can cut it.
TEST_F(WordOutput, EveryCutOfTheWhiteSpaceGivesSingleSpaces) {
  for (int lead = 0; lead < 20; ++lead) {
    for (const char* gap : {" ", "  ", "\t", " \t \v", "   \f   "}) {
      std::string text = std::string(static_cast<size_t>(lead), 'x') + gap + "yy" + gap +
                         std::string(17, 'z') + gap + "w\n";
      SCOPED_TRACE(text);
      ftruncate(fd_, 0);
      lseek(fd_, 0, SEEK_SET);
      StartOutput(fd_);
      Start(text);
      EndWordsWithNewline();
      EXPECT_EQ(Written(), Joined(text) + "\r\n");
    }
  }
}

TEST(WordOutputFailure, FailedWriteIsReportedAndStaysReported) {
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  StartOutput(full);
  EmitBytes("text\n", 5);
  EXPECT_FALSE(OutputFailed());
  EXPECT_FALSE(WriteOutput());
  EXPECT_TRUE(OutputFailed());
  EXPECT_FALSE(WriteOutput());
  close(full);
  StartOutput(-1);
  EXPECT_FALSE(OutputFailed()) << "a new run starts without the old failure";
}

}  // namespace
