/*
 * Checks how a fatal error is formatted, logged, handed to a handler and ended. The tests that end
 * the process run in a child through EXPECT_EXIT, so a handler installed there does not reach the
 * other tests.
 */
#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

TEST(FatalErrorDeathTest, ReportsTheFormattedMessageAndExitsNonZero) {
  EXPECT_EXIT(zyn::FatalError("Can't open file %s\n", "missing.drm"), testing::ExitedWithCode(1),
              "Fatal error: Can't open file missing.drm");
}

TEST(FatalErrorDeathTest, CutsAnOverlongMessageInsteadOfOverrunning) {
  const std::string longText(5000, 'x');
  auto reportLength = [](const char* message) {
    fprintf(stderr, "length=%zu\n", strlen(message));
    // Code 3 shows that the handler ended the process, since FatalError itself exits with 1.
    _exit(3);
  };
  // Of the 5000 characters the handler receives the first 2047.
  EXPECT_EXIT(
      {
        zyn::SetFatalErrorHandler(reportLength);
        zyn::FatalError("%s", longText.c_str());
      },
      testing::ExitedWithCode(3), "length=2047");
}

}  // namespace

namespace fatal_log {

// The handler runs after the message was logged: it reads the log back to prove it.
void CheckLoggedAndExit(const char* message) {
  char path[4096];
  // A separate code keeps a missing log path apart from a missing message.
  if (!zyn::GetLogFilePath(path, sizeof(path))) _exit(4);
  const std::string text = ::test::ReadFile(path);
  const bool logged = text.find(std::string("> Fatal error: ") + message + "\r\n") != std::string::npos;
  fprintf(stderr, logged ? "logged first\n" : "not logged\n");
  _exit(3);
}

TEST(FatalErrorDeathTest, LogsTheMessageBeforeHandingItToTheHandler) {
  ::test::TempFolder folder;
  // The state folder is redirected before the log is opened, so that the log lands in the
  // temporary folder.
  EXPECT_EXIT(
      {
        setenv("XDG_STATE_HOME", folder.Path().c_str(), 1);
        zyn::OpenLog();
        zyn::SetFatalErrorHandler(&CheckLoggedAndExit);
        zyn::FatalError("Wrong version %d in %s", 7, "units.drm");
      },
      testing::ExitedWithCode(3), "logged first");
}

TEST(FatalErrorDeathTest, AFatalErrorInsideTheReportEndsAtOnce) {
  EXPECT_EXIT(
      {
        zyn::SetFatalErrorHandler([](const char*) { zyn::FatalError("again"); });
        zyn::FatalError("first");
      },
      testing::ExitedWithCode(1), "fatal error while reporting a fatal error");
}

TEST(FatalErrorTest, AHandlerThatThrowsLeavesTheReportPathUsable) {
  struct Reported {
    std::string message;
  };
  zyn::SetFatalErrorHandler([](const char* message) { throw Reported{message}; });
  // The second round matters: if the exception left the report marked as running, it would be
  // taken for a nested error and end the process.
  for (const char* text : {"first", "second"}) {
    try {
      zyn::FatalError("%s", text);
    } catch (const Reported& reported) {
      EXPECT_EQ(reported.message, text);
    }
  }
  // This test runs in the test process itself, so the handler has to be removed for those that
  // follow.
  zyn::SetFatalErrorHandler(nullptr);
}

}  // namespace fatal_log
