// Word assembly and the output buffer: the held-back word, white space as separators, the check
// points at which the buffer goes to the file, and appends that would not fit.
#include "word_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "line_input.h"
#include "test_files.h"

namespace {

// One output for all tests, as the engine keeps it: it is too large for the stack.
WordOutput Out;

class WordOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    fd_ = MemoryFile("");
    sink_.emplace(fd_);
    Out.Start(*sink_);
  }
  void TearDown() override { close(fd_); }

  // What the file holds, including what is still pending.
  std::string Written() {
    EXPECT_TRUE(Out.Finish());
    return ReadDescriptor(fd_);
  }

  static const TextLine& AsLine(const std::string& text) {
    static TextLine line;
    memcpy(line.text, text.data(), text.size());
    line.length = static_cast<int>(text.size());
    return line;
  }
  static void Start(const std::string& text) { Out.StartWords(AsLine(text)); }
  static void Split(const std::string& text) { Out.SplitWords(AsLine(text)); }

  int fd_ = -1;
  std::optional<DescriptorSink> sink_;
};

TEST_F(WordOutputTest, JoinsWordsOfTwoLinesWithSingleSpaces) {
  Start("  one   two\tthree\n");
  EXPECT_EQ(Out.Pending(), strlen("one two "));  // "three" is held back
  Split("four five\n");
  Out.EndWordsWithNewline();
  EXPECT_EQ(Written(), "one two three four five\r\n");
}

TEST_F(WordOutputTest, WhiteSpaceOnlyLeavesPendingWord) {
  Start("word\n");
  Split(" \t\n");
  Split("");
  EXPECT_EQ(Out.Pending(), 0u);
  Out.EndWordsWithNewline();
  EXPECT_EQ(Written(), "word\r\n");
}

TEST_F(WordOutputTest, NoWordsGiveLoneNewline) {
  Start(" \t \n");
  Out.EndWordsWithNewline();
  EXPECT_EQ(Written(), "\r\n");
}

TEST_F(WordOutputTest, AllSixWhiteSpaceBytesSeparateAndHighBytesDoNot) {
  Start("a\tb\vc\fd\re f\n\xE9t\xE9 \xA0\xFF");
  Out.EndWordsWithNewline();
  EXPECT_EQ(Written(), "a b c d e f \xE9t\xE9 \xA0\xFF\r\n");
}

TEST_F(WordOutputTest, FirstWordIsHeldBackAndEmittedOnlyByTheNext) {
  Start("alpha");
  EXPECT_EQ(Out.Pending(), 0u);
  Split("\tbeta\n");
  EXPECT_EQ(Out.Pending(), 6u);
  Out.EmitPendingWord();
  EXPECT_EQ(Written(), "alpha beta");
}

// The held-back word is kept aside once it has gone out or other bytes follow it; words of
// every length around the copy's block sizes must come back whole.
TEST_F(WordOutputTest, KeptAsideWordComesBackWhole) {
  for (size_t length : {1, 4, 15, 16, 17, 63, 64, 65, 200, 1000}) {
    std::string word(length, 'w');
    for (size_t i = 0; i < length; ++i) word[i] = static_cast<char>('a' + i % 26);
    SCOPED_TRACE(length);
    ftruncate(fd_, 0);
    lseek(fd_, 0, SEEK_SET);
    Out.Start(*sink_);
    Start("x " + word + "\n");
    Out.EndWordsWithNewline();
    Out.EndWordsWithNewline();
    Out.EmitBytes("-", 1);
    Split("y\n");
    Out.EndWordsWithNewline();
    EXPECT_EQ(Written(), "x " + word + "\r\n" + word + "\r\n-" + word + " y\r\n");
  }
}

TEST_F(WordOutputTest, StartWordsForgetsTheWordOfTheLastParagraph) {
  Start("old words\n");
  Out.EndWordsWithNewline();
  Start("new\n");
  Out.EndWordsWithNewline();
  EXPECT_EQ(Written(), "old words\r\nnew\r\n");
}

TEST_F(WordOutputTest, WordsLongerThanAnyWordBufferPassWhole) {
  std::string longWord(1000, 'w');
  Start("x " + longWord + "\n");
  Split(longWord + " y\n");
  Out.EndWordsWithNewline();
  EXPECT_EQ(Written(), "x " + longWord + " " + longWord + " y\r\n");
}

TEST_F(WordOutputTest, CheckPointWritesOnlyAboveThreshold) {
  std::string block(FLUSH_THRESHOLD, 'b');
  Out.EmitBytes(block.data(), block.size());
  Out.FlushIfFull();
  EXPECT_EQ(Out.Pending(), static_cast<size_t>(FLUSH_THRESHOLD));

  Out.EmitBytes("c", 1);
  Out.FlushIfFull();
  EXPECT_EQ(Out.Pending(), 0u);

  Out.EmitBytes("d", 1);
  EXPECT_EQ(Out.Pending(), 1u);
  EXPECT_EQ(Written(), block + "cd");
}

TEST_F(WordOutputTest, AppendsBetweenCheckPointsNeverOverrunTheBuffer) {
  std::string filler(FLUSH_THRESHOLD, 'f');
  Out.EmitBytes(filler.data(), filler.size());
  std::string expected = filler;
  std::string words;
  for (int line = 0; line < 4; ++line) {
    std::string text = Words(1022, static_cast<char>('a' + line));
    line == 0 ? Start(text) : Split(text);
    words += (words.empty() ? "" : " ") + text;
  }
  Out.EndWordsWithNewline();
  std::string big(OUTPUT_BUFFER_SIZE + 100, 'g');
  Out.EmitBytes(big.data(), big.size());
  EXPECT_EQ(Written(), expected + words + "\r\n" + big);
}

TEST_F(WordOutputTest, EveryNewlineGoesOutAsCrLf) {
  for (const char* line : {"\n", "\n", "a\n", "b"}) Out.EmitBytes(line, strlen(line));
  EXPECT_EQ(Written(), "\r\n\r\na\r\nb");
}

// Words longer than a block, and white space at every place a block can cut it.
TEST_F(WordOutputTest, EveryCutOfTheWhiteSpaceGivesSingleSpaces) {
  for (int lead = 0; lead < 20; ++lead) {
    for (const char* gap : {" ", "  ", "\t", " \t \v", "   \f   "}) {
      std::string text = std::string(static_cast<size_t>(lead), 'x') + gap + "yy" + gap +
                         std::string(17, 'z') + gap + "w\n";
      SCOPED_TRACE(text);
      ftruncate(fd_, 0);
      lseek(fd_, 0, SEEK_SET);
      Out.Start(*sink_);
      Start(text);
      Out.EndWordsWithNewline();
      EXPECT_EQ(Written(), Joined(text) + "\r\n");
    }
  }
}

TEST(WordOutputFailure, FailedWriteIsReportedAndStaysReported) {
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  DescriptorSink fullSink(full);
  Out.Start(fullSink);
  Out.EmitBytes("text\n", 5);
  EXPECT_FALSE(Out.Failed());
  EXPECT_FALSE(Out.Finish());
  EXPECT_TRUE(Out.Failed());
  EXPECT_FALSE(Out.Finish());
  close(full);
  DescriptorSink none(-1);
  Out.Start(none);
  EXPECT_FALSE(Out.Failed()) << "a new run starts without the old failure";
}

}  // namespace
