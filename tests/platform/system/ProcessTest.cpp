/*
 * Exercises process-level services against what the system itself reports: the program's path and
 * name, the call stack written to a descriptor, the uname line, the exit code and the message box.
 * The text functions are also given buffers that are too small, and they differ there: the program
 * name fails and leaves an empty string, while the system description is cut and still succeeds.
 */
#include "platform/system/MessageBox.h"
#include "platform/system/OsVersion.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {
namespace {

TEST(ProcessTest, ProgramPathAndNameNameThisTestProgram) {
  char path[kMaxPath];
  char name[kMaxPath];
  ASSERT_TRUE(GetProgramPath(path, sizeof(path)));
  ASSERT_TRUE(GetProgramName(name, sizeof(name)));
  EXPECT_EQ(path[0], '/');
  EXPECT_STREQ(name, "platform_system_tests");
  EXPECT_STREQ(strrchr(path, '/') + 1, name);

  // Four bytes cannot hold the 21 characters of the name, and a cut name would be misleading, so
  // the result is failure with an empty string.
  char small[4];
  EXPECT_FALSE(GetProgramName(small, sizeof(small)));
  EXPECT_STREQ(small, "");
  EXPECT_FALSE(GetProgramPath(small, sizeof(small)));
}

TEST(ProcessTest, CallStackNamesTheCallingFunctionsAddressesOneALine) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The whole stack is written before anything is read, so it has to fit the pipe's buffer or this
  // call would block.
  WriteCallStack(pipeEnds[1]);
  // The write end must be closed first: read returns 0 only when no writer is left, and the loop
  // below ends on that.
  close(pipeEnds[1]);
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof(chunk))) > 0;) text.append(chunk, static_cast<size_t>(got));
  close(pipeEnds[0]);
  // At least this test's frame and the test runner's below it, each ending its line.
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find("[0x"), std::string::npos) << text;
}

TEST(ProcessTest, OperatingSystemLineNamesTheKernelAndIsCutToFit) {
  utsname names;
  ASSERT_EQ(uname(&names), 0);
  char text[512];
  ASSERT_TRUE(DescribeOperatingSystem(text, sizeof(text)));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(std::string(text).rfind(std::string(names.sysname) + " " + names.release + " (", 0), 0u) << text;

  // Six bytes take five characters and the terminator.
  char small[6];
  ASSERT_TRUE(DescribeOperatingSystem(small, sizeof(small)));
  EXPECT_EQ(strlen(small), sizeof(small) - 1);
}

TEST(ProcessDeathTest, ExitProcessEndsWithTheCode) {
  // The call runs in a child process, so the test runner outlives it.
  EXPECT_EXIT(ExitProcess(7), testing::ExitedWithCode(7), "");
}

// The handler lambdas capture nothing, so what the box was given comes back through these globals.
std::string g_shownTitle;
std::string g_shownText;

TEST(MessageBoxTest, HandlerSeesTheBoxAndStandardErrorTakesWhatItCannotShow) {
  SetMessageBoxHandler([](const char* title, const char* text) {
    g_shownTitle = title;
    g_shownText = text;
    return true;
  });
  testing::internal::CaptureStderr();
  ShowMessageBox("Vallorn", "Another instance is running.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g_shownTitle, "Vallorn");
  EXPECT_EQ(g_shownText, "Another instance is running.");

  // A handler that returns false has not shown the box, so the text goes to standard error as
  // "title: text" and a newline.
  SetMessageBoxHandler([](const char*, const char*) { return false; });
  testing::internal::CaptureStderr();
  ShowMessageBox("Vallorn", "No display.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vallorn: No display.\n");

  // Null removes the handler, which also keeps it from later tests. The text's own newline is not
  // doubled.
  SetMessageBoxHandler(nullptr);
  testing::internal::CaptureStderr();
  ShowMessageBox("Vallorn", "Ends in a newline.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vallorn: Ends in a newline.\n");
}

}  // namespace
}  // namespace platform
