/*
 * Checks how a fatal failure is shown and how the process ends. Ending the process can't be
 * observed from inside it, so those tests run their statement in a child and check its exit code
 * and what it wrote to stderr. They first record the current thread as the main thread, because
 * the exit code depends on which thread asks. The last test stays in this process and replaces the
 * message box with a handler that records the text and fails again while the first dialog is up.
 */
#include "game/shell/startup/FailureDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "engine/core/FatalError.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/ProcessValues.h"
#include "game/shell/window/GameWindow.h"
#include "platform/system/MessageBox.h"
#include "platform/threads/Thread.h"
#include "tests/support/QuietServices.h"

namespace {

void ShowThroughTheShell(const char* message) { zyn::GetPCGameShell()->ShowFatalError(message, 128); }

TEST(FailureDialogDeathTest, FatalErrorShowsItsTextAndEndsTheProcessWithAFailure) {
  // The expected text is a regular expression matched against the child's stderr, so the dot
  // between units and oceanvista stands for the backslash.
  EXPECT_EXIT(
      {
        zyn::GetProcessValues().mainThreadId = platform::GetCurrentThreadId();
        zyn::SetPCGameShell(new zyn::PCGameShell());
        zyn::SetFatalErrorHandler(&ShowThroughTheShell);
        zyn::FatalError("Can't open file %s\n", "units\\oceanvista.drm");
      },
      ::testing::ExitedWithCode(zyn::kFatalErrorExitCode), "Vallorn: .*Can't open file units.oceanvista.drm");
}

// The emergency exit stops the sound output before the process ends.
class AnnouncingSound : public ::test::QuietSoundLayer {
 public:
  void Shutdown() override { fprintf(stderr, "sound shut down\n"); }
};

TEST(FailureDialogDeathTest, EmergencyExitShutsTheSoundDown) {
  EXPECT_EXIT(
      {
        zyn::GetProcessValues().mainThreadId = platform::GetCurrentThreadId();
        static AnnouncingSound sound;
        zyn::SoundLayerSlot().Install(sound);  // the exit ends this process
        zyn::EmergencyExit();
      },
      ::testing::ExitedWithCode(zyn::kFatalErrorExitCode), "sound shut down");
}

TEST(FailureDialogDeathTest, AnotherThreadEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        zyn::GetProcessValues().mainThreadId = platform::GetCurrentThreadId();
        std::thread([] { zyn::EmergencyExit(); }).join();
      },
      ::testing::ExitedWithCode(zyn::kFatalErrorOtherThreadExitCode), "");
}

std::vector<std::string> g_shown;
// Starts as true, so the later check for false shows that the handler read a freed cursor.
bool g_nestedCapture = true;

// A plain function pointer can't carry state, so results go to the globals above. If the nested
// failure were shown too, it would call this handler again; a single entry in g_shown proves it
// was dropped.
bool RecordAndNest(const char* title, const char* text) {
  g_shown.push_back(std::string(title) + ": " + text);
  g_nestedCapture = zyn::GetCursorCapture();
  zyn::ShowFailureDialog("nested");  // a second failure while the first is showing
  return true;
}

TEST(FailureDialogTest, DialogShowsOnceAtATimeWithTheCursorFreed) {
  g_shown.clear();
  // The capture state is shared by the process, so it is kept here and put back at the end for
  // later tests.
  const bool captured = zyn::GetCursorCapture();
  zyn::SetCursorCapture(true);
  platform::SetMessageBoxHandler(&RecordAndNest);
  EXPECT_FALSE(zyn::ShowFailureDialog("first"));  // the box has no "Debug" answer
  platform::SetMessageBoxHandler(nullptr);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_NE(g_shown[0].find("first"), std::string::npos);
  EXPECT_FALSE(g_nestedCapture);
  EXPECT_TRUE(zyn::GetCursorCapture());
  zyn::SetCursorCapture(captured);
}

}  // namespace
