/*
 * Exercises the steps of start-up: the single-instance lock, the early messages, the making of
 * window and device, and the joining of the command line. Lock files and settings go to temporary
 * folders, and messages are caught instead of shown. The device test needs video, a chosen back
 * end and a shell in place before it makes the window, and takes them down at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/DeviceManager.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/PCMain.h"
#include "game/shell/window/GameWindow.h"
#include "platform/system/InstanceLock.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/game/shell/startup/RenderApiTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(StartupTest, InstanceLockIsHeldByOneHolderAtATime) {
  ::test::TempFolder folder;
  ::test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
  platform::InstanceLock first;
  platform::InstanceLock second;
  ASSERT_TRUE(first.Acquire());
  EXPECT_TRUE(first.Acquire());  // held already
  EXPECT_FALSE(second.Acquire());
  first.Release();
  EXPECT_TRUE(second.Acquire());
}

// A lock that can't be made and a lock held by someone else give different results, so a broken
// folder is not taken for a running game.
TEST(StartupTest, InstanceLockThatCannotBeMadeSaysWhyInsteadOfClaimingAnotherHolder) {
  ::test::TempFolder folder;
  ::test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
  std::filesystem::create_directory(folder.Path() + "/vallorn.lock");  // fails to open, even for root
  platform::InstanceLock lock;
  EXPECT_EQ(lock.TryAcquire(), platform::LockResult::Unavailable);
  EXPECT_EQ(lock.Failure(), "can't create the lock file \"" + folder.Path() + "/vallorn.lock\": Is a directory");
  EXPECT_FALSE(lock.IsHeld());

  // With the directory out of the way the same lock object can try again. It now finds the
  // holder's lock and reports that instead of the earlier failure.
  std::filesystem::remove(folder.Path() + "/vallorn.lock");
  platform::InstanceLock holder;
  ASSERT_EQ(holder.TryAcquire(), platform::LockResult::Acquired);
  EXPECT_EQ(lock.TryAcquire(), platform::LockResult::HeldByOther);
  EXPECT_EQ(lock.Path(), folder.Path() + "/vallorn.lock");
}

TEST(StartupTest, EarlyMessagesReadBuiltInTextsWithoutTheStringTable) {
  ::test::CaughtMessages caught;
  zyn::ShowStartupMessage(zyn::kMessageParentalControls);
  ASSERT_EQ(caught.Messages().size(), 1u);
  EXPECT_EQ(caught.Messages()[0], "Vallorn: Parental controls do not allow this game to run.");
  EXPECT_EQ(caught.Messages()[0].find("ERROR OUT OF TABLE RANGE"), std::string::npos);
}

TEST(StartupTest, FailedDeviceShowsItsMessageAndACancelledDialogEndsTheLoop) {
  ::test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  ::test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ASSERT_TRUE(platform::InitVideo());
  ::test::UseStandardDesktop();
  int32_t api = 0;
  ASSERT_TRUE(::test::ChooseRenderApiAs(false, api));
  zyn::PCGameShell shell;
  zyn::SetPCGameShell(&shell);
  ::test::CaughtMessages caught;

  // The counter makes that many device creations fail and is used up by them: the next call of
  // CreateWindowAndDevice succeeds without a reset.
  platform::d3d::GetD3DSystem().failedDeviceCreations = 1;
  EXPECT_FALSE(zyn::CreateWindowAndDevice());
  EXPECT_EQ(zyn::GetGameWindow(), 0u);  // destroyed
  ASSERT_EQ(caught.Messages().size(), 1u);
  EXPECT_NE(caught.Messages()[0].find("could not be created"), std::string::npos);

  EXPECT_TRUE(zyn::CreateWindowAndDevice());
  EXPECT_TRUE(zyn::GetWindowDevice().HasDevice());

  // A timed benchmark answers the dialog at once and tries again. The device of the old
  // window goes; the new one fails, and so does the fallback to the old settings.
  zyn::ResetGameWindowState();
  shell.GetSettings().benchmark = true;
  // The first failure takes the new settings and the second the fallback. The retry after the
  // message then finds the counter at zero and succeeds, so the call returns true and the caught
  // messages grow from one to two.
  platform::d3d::GetD3DSystem().failedDeviceCreations = 2;
  EXPECT_TRUE(zyn::CreateWindowAndDevice());
  EXPECT_EQ(caught.Messages().size(), 2u);

  zyn::ResetGameWindowState();
  // The shell is a local of this test, so the global pointer to it must be cleared before it goes.
  zyn::SetPCGameShell(nullptr);
  zyn::StopRenderDeviceManagers();
}

// The program's own name is left out, and of the other three arguments only the one with a blank
// gets quotes.
TEST(StartupTest, CommandLineIsJoinedWithBlankArgumentsQuoted) {
  char program[] = "vallorn";
  char a[] = "-benchmarkini";
  char b[] = "my bench.ini";
  char c[] = "-nolauncher";
  char* argv[] = {program, a, b, c};
  EXPECT_EQ(zyn::JoinCommandLine(4, argv), "-benchmarkini \"my bench.ini\" -nolauncher");
}

}  // namespace
