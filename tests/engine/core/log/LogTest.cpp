/*
 * Tests the log through its public calls and the bytes it leaves on disk. A typical test opens the
 * log under a temporary state folder, writes with Log or LogWide, closes it and reads the file
 * back. The log is one state shared by the whole process, so the fixture insists that it is closed
 * before a test and closes it afterwards. ReadLines cuts the file into lines, and SplitLine and
 * TextOf take off the time and thread id.
 */
#include "engine/core/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Folders.h"
#include "platform/threads/Thread.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

// Splits "hh:mm:ss:mmm (tid) > text" into thread id and text; false when the prefix is wrong.
bool SplitLine(const std::string& line, uint32_t* threadId, std::string* text) {
  if (line.size() < 20 || line[2] != ':' || line[5] != ':' || line[8] != ':' || line.compare(12, 2, " (") != 0) {
    return false;
  }
  for (size_t at : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {  // the digits of hh:mm:ss:mmm
    if (!isdigit(static_cast<unsigned char>(line[at]))) return false;
  }
  const size_t close = line.find(") > ", 14);
  // The id starts at 14 and needs at least four characters: with "(1234) > " close is 18 and the
  // text starts at 22. An empty id is turned away here, before stoul could see it.
  if (close == std::string::npos || close - 14 < 4) return false;
  const std::string id = line.substr(14, close - 14);
  if (id.find_first_not_of("0123456789") != std::string::npos) return false;
  *threadId = static_cast<uint32_t>(std::stoul(id));
  *text = line.substr(close + 4);
  return true;
}

// A memory line "<label> = <x.y> GB (<n> MB)".
bool IsMemoryLine(const std::string& text, const char* label) {
  double gigabytes = 0;
  int megabytes = 0;
  int end = 0;
  const std::string format = std::string(label) + " = %lf GB (%d MB)%n";
  // %n stores how many characters were consumed but is not counted in the result, hence 2. If the
  // closing " MB)" does not match, end stays 0 and the size comparison fails; trailing text fails
  // it as well.
  return sscanf(text.c_str(), format.c_str(), &gigabytes, &megabytes, &end) == 2 &&
         static_cast<size_t>(end) == text.size() && megabytes >= 0;
}

// Opens a log in a temporary state folder; the lines are read after closing it.
class LogTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(IsLogOpen()); }
  // Runs before the fixture's members are destroyed, so the log closes while its folder still
  // exists. It also closes a log left open by a failed ASSERT; after a normal test it is a second
  // CloseLog.
  void TearDown() override { CloseLog(); }

  std::string LogPath() const { return folder_.Path() + "/vallorn/engine_core_tests.log"; }

  // The file split at CR LF; a line with a bare LF or CR fails the test.
  std::vector<std::string> ReadLines() const {
    const std::string text = ::test::ReadFile(LogPath());
    std::vector<std::string> lines;
    size_t start = 0;
    // start moves past each CR LF: for "a\r\nb\r\n" it goes 0, 3, 6. It ends equal to the size
    // only if the file is empty or its last line is complete.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
  }

  // The text of a line after its prefix (checking the prefix).
  static std::string TextOf(const std::string& line) {
    uint32_t threadId;
    std::string text;
    // EXPECT, because ASSERT returns without a value and cannot be used here; a bad prefix is
    // recorded as a failure and gives an empty text.
    EXPECT_TRUE(SplitLine(line, &threadId, &text)) << line;
    return text;
  }

  ::test::TempFolder folder_;
  ::test::ScopedEnv state_{"XDG_STATE_HOME", folder_.Path().c_str()};
};

TEST_F(LogTest, OpenWritesTheBannerAndMachineLinesAndCloseTheClosingLine) {
  OpenLog();
  ASSERT_TRUE(IsLogOpen());
  char path[platform::kMaxPath];
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  EXPECT_EQ(std::string(path), LogPath());
  OpenLog();  // already open: no second banner
  CloseLog();
  EXPECT_FALSE(IsLogOpen());
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  EXPECT_STREQ(path, "");

  const std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(TextOf(lines[0]), "--- TORVIK log start ---");
  EXPECT_EQ(TextOf(lines[1]), "");
  EXPECT_EQ(TextOf(lines[2]), "Memory statistics:");
  EXPECT_TRUE(IsMemoryLine(TextOf(lines[3]), "  Total RAM")) << lines[3];
  EXPECT_TRUE(IsMemoryLine(TextOf(lines[4]), "  Avail RAM")) << lines[4];
  EXPECT_TRUE(IsMemoryLine(TextOf(lines[5]), "  Total virtual memory")) << lines[5];
  EXPECT_TRUE(IsMemoryLine(TextOf(lines[6]), "  Avail virtual memory")) << lines[6];
  // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
  // depends on the machine.
  EXPECT_EQ(TextOf(lines[7]).rfind("OS = Linux ", 0), 0u) << lines[7];
  EXPECT_EQ(TextOf(lines[8]), "--- TORVIK log closed ---");
}

TEST_F(LogTest, ALineCarriesTheTimeAndTheWritersThreadIdAndAnEmptyTextIsThePrefixAlone) {
  OpenLog();
  Log("Mounted %s (%d)", "BIGFILE.000.verod", 3);
  Log("%s", "");
  CloseLog();
  const std::vector<std::string> lines = ReadLines();
  ASSERT_GE(lines.size(), 3u);
  uint32_t threadId = 0;
  std::string text;
  ASSERT_TRUE(SplitLine(lines[lines.size() - 3], &threadId, &text));
  EXPECT_EQ(text, "Mounted BIGFILE.000.verod (3)");
  EXPECT_EQ(threadId, platform::GetCurrentThreadId());
  EXPECT_EQ(TextOf(lines[lines.size() - 2]), "");
}

TEST_F(LogTest, LinesBeforeOpenAndAfterCloseAreDropped) {
  Log("before");
  LogWide(u"before");
  OpenLog();
  CloseLog();
  Log("after");
  LogWide(u"after");
  const std::string text = ::test::ReadFile(LogPath());
  EXPECT_EQ(text.find("before"), std::string::npos);
  EXPECT_EQ(text.find("after"), std::string::npos);
}

TEST_F(LogTest, AnOverlongLineIsCutToTheLineBufferAndKeepsItsLineEnd) {
  OpenLog();
  const std::string longText(6000, 'x');
  Log("%s", longText.c_str());
  Log("next");
  CloseLog();
  const std::vector<std::string> lines = ReadLines();
  ASSERT_GE(lines.size(), 3u);
  const std::string& cut = lines[lines.size() - 3];
  // ReadLines took off the CR LF, so adding 2 gives the bytes written: prefix, text and line end
  // fill the buffer exactly. The room for text depends on the digits in the thread id, so below it
  // is only bounded.
  EXPECT_EQ(cut.size() + 2, kLogLineBufferSize);
  const std::string text = TextOf(cut);
  EXPECT_GT(text.size(), 4000u);
  EXPECT_EQ(text, std::string(text.size(), 'x'));
  EXPECT_EQ(TextOf(lines[lines.size() - 2]), "next");
}

TEST_F(LogTest, ThreadsLoggingAtOnceWriteWholeLinesWithTheirOwnIds) {
  OpenLog();
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::atomic<uint32_t> ids[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &ids] {
      ids[t] = platform::GetCurrentThreadId();
      for (int i = 0; i < kLines; ++i) Log("worker %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();
  CloseLog();

  int seen[kThreads][kLines] = {};
  for (const std::string& line : ReadLines()) {
    uint32_t threadId = 0;
    std::string text;
    ASSERT_TRUE(SplitLine(line, &threadId, &text)) << line;
    int t = -1, i = -1, end = 0;
    // Skips the banner, machine and closing lines. In a worker line end becomes the offset of the
    // repeated letters.
    if (sscanf(text.c_str(), "worker %d line %d %n", &t, &i, &end) != 2) continue;
    ASSERT_TRUE(t >= 0 && t < kThreads && i >= 0 && i < kLines) << line;
    EXPECT_EQ(threadId, ids[t].load());
    EXPECT_EQ(text.substr(static_cast<size_t>(end)), std::string(100, 'a' + t));
    ++seen[t][i];
  }
  for (int t = 0; t < kThreads; ++t) {
    // Exactly 1: a lost line leaves 0, a doubled one 2. The order between threads is not checked.
    for (int i = 0; i < kLines; ++i) EXPECT_EQ(seen[t][i], 1) << t << " " << i;
  }
}

TEST_F(LogTest, LoggingWhileTheLogClosesAndReopensNeverWritesAHalfLine) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t) {
    writers.emplace_back([&stop] {
      while (!stop.load()) Log("racing line");
    });
  }
  for (int round = 0; round < 50; ++round) {
    OpenLog();
    CloseLog();
  }
  // Reopened before the writers stop, so they finish against an open log. The last CloseLog runs
  // after the joins, with no writer left to add a line behind the closing one.
  OpenLog();
  stop = true;
  for (std::thread& writer : writers) writer.join();
  CloseLog();
  const std::vector<std::string> lines = ReadLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(TextOf(lines.front()), "--- TORVIK log start ---");
  EXPECT_EQ(TextOf(lines.back()), "--- TORVIK log closed ---");
}

TEST_F(LogTest, ALogThatCannotBeCreatedLeavesTheProgramRunningWithoutOne) {
  // A file where the state folder should be: nothing can be created below it.
  const std::string blocker = folder_.Path() + "/blocker";
  FILE* file = fopen(blocker.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fclose(file);
  ::test::ScopedEnv state("XDG_STATE_HOME", blocker.c_str());
  OpenLog();
  EXPECT_FALSE(IsLogOpen());
  Log("dropped");
  CloseLog();
  EXPECT_EQ(::test::ReadFile(blocker), "");
}

TEST_F(LogTest, WideLinesAreFormattedAndWrittenAsUtf8WithoutAnotherPass) {
  OpenLog();
  LogWide(u"%s and %S: %d%%", u"wide", "narrow", 42);
  LogWide(u"Gr\u00FC\u00DFe %s", u"\u6F22\u5B57 \U0001F600");
  // The argument itself holds %d; formatting the result a second time would look for an argument
  // that was not passed.
  LogWide(u"%s", u"100%d");
  const std::u16string longText(5000, u'w');
  LogWide(u"%s", longText.c_str());
  CloseLog();
  const std::vector<std::string> lines = ReadLines();
  ASSERT_GE(lines.size(), 5u);
  const size_t n = lines.size();
  EXPECT_EQ(TextOf(lines[n - 5]), "wide and narrow: 42%");
  // The literal is split after \x9F because a hex escape takes all the hex digits that follow, and
  // e is one. The last four bytes are one character, two units in UTF-16.
  EXPECT_EQ(TextOf(lines[n - 4]), "Gr\xC3\xBC\xC3\x9F" "e \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80");
  EXPECT_EQ(TextOf(lines[n - 3]), "100%d");
  EXPECT_EQ(TextOf(lines[n - 2]), std::string(4064, 'w'));
}

}  // namespace
}  // namespace zyn
