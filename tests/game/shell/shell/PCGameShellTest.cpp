/*
 * Drives the PC shell one step at a time over fake layers and checks what it did mostly through
 * the calls those fakes recorded. The record is shared and TakeCalls empties it, so a test calls
 * it once to drop earlier noise, runs a step, then calls it again to judge that step alone. Game
 * flow state, the main tracker, the data root and the render device are process-wide, so fixtures
 * and tests set them before use. Background tests script how often the platform reports the game
 * as hidden, and device tests script failures in a fake Direct3D system before stepping the shell.
 */
#include "game/shell/shell/PCGameShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/render/DeviceManager.h"
#include "game/shell/loop/DataRoot.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/startup/ShellTexts.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/window/WindowDevice.h"
#include "game/ui/flash/ScaleformTexture.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/game/shell/startup/RenderApiTestSupport.h"
#include "tests/support/FakeCinematicHandler.h"
#include "tests/support/RecordingSets.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using ::test::TakeCalls;

// Compares whole strings, so "gc step 100" is not counted when the record holds "gc step 1000",
// and "sound" does not match "sound streams".
int Count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Member order matters: the shell keeps a pointer to the platform, so the platform is built before
// it and destroyed after it.
class PCGameShellTest : public testing::Test {
 protected:
  // Runs after the members are constructed, so the shell already exists when the flow state is
  // reset. kPlayGame is a state in which a hidden game may pause; tests that need another state
  // set it themselves.
  void SetUp() override {
    ResetGameFlowState();
    GetMainTracker().currentState = MainTracker::kPlayGame;
  }
  // The tracker outlives the fixture, so the state set for the test is taken back here.
  void TearDown() override { GetMainTracker().currentState = MainTracker::kNone; }

  ::test::LoopLayers layers;
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

// The argument is a bit mask of reasons. With 0x3 blocked, removing 0x1 leaves 0x2 and the quit
// still waits; removing 0x2 leaves nothing and the quit is posted.
TEST_F(PCGameShellTest, BlockedQuitWaitsForTheLastUnblock) {
  shell.BlockQuit(0x3);
  shell.RequestQuit();
  EXPECT_FALSE(shell.IsQuitRequested());
  EXPECT_FALSE(platform.quitPosted);

  shell.RequestQuitNow();  // whatever blocks it
  EXPECT_TRUE(shell.IsQuitRequested());
  // Cleared by hand so that a true value further down can come only from an unblock and not from
  // RequestQuitNow.
  platform.quitPosted = false;
  shell.UnblockQuit(0x1);
  EXPECT_FALSE(platform.quitPosted);
  shell.UnblockQuit(0x2);
  EXPECT_TRUE(platform.quitPosted);
}

// The request takes effect inside the next Update, which returns false and clears the running
// flag. From then on a service step also returns false, without pumping again.
TEST_F(PCGameShellTest, QuitEndsTheLoopAtTheNextPumpAndForGood) {
  EXPECT_TRUE(shell.Update(1.0f));
  EXPECT_TRUE(IsShellRunning());
  shell.RequestQuit();
  EXPECT_FALSE(shell.Update(1.0f));
  EXPECT_FALSE(IsShellRunning());
  TakeCalls();
  EXPECT_FALSE(shell.ServiceStep(1.0f));
  EXPECT_EQ(Count(TakeCalls(), "pump messages"), 0);  // the quit message was seen already
}

// The time is stamped on a change of value only: clearing a flag that is already clear leaves it
// 0, and setting it a second time keeps the first stamp.
TEST_F(PCGameShellTest, QuitFlagTimeChangesOnlyWithTheFlag) {
  shell.SetQuitFlag(false);
  EXPECT_EQ(shell.GetQuitFlagTime(), 0u);
  shell.SetQuitFlag(true);
  uint32_t stamped = shell.GetQuitFlagTime();
  shell.SetQuitFlag(true);
  EXPECT_EQ(shell.GetQuitFlagTime(), stamped);
}

// In the background for the next `backgroundAsks` questions, then in front.
class BackgroundPlatform : public ::test::RecordingPlatform {
 public:
  // The first comparison stops the countdown at zero. With backgroundAsks = 3 the answers are
  // true, true, true, then false for good, which is what lets a pausing shell leave its wait.
  bool IsInBackground() override { return backgroundAsks > 0 && backgroundAsks-- > 0; }
  int backgroundAsks = 0;
};

// Two steps are needed because the shell remembers having been in the background: the first only
// sleeps, the second holds control. A forbidden pause shows as no sleep and no sound calls in
// either step.
TEST_F(PCGameShellTest, BackgroundPausesFromTheSecondStepUnlessSomethingForbidsIt) {
  struct Case {
    const char* name;
    uint16_t sessionState;
    int32_t topState;
    uint16_t menuState;
    bool pauses;
  };
  // Under kMainMenu the menu state decides: 0 and 58 forbid the pause, 5 allows it. The session
  // row differs from the first row only in its session state, so that alone must be enough to
  // forbid it.
  const Case cases[] = {
      {"in play", 0, MainTracker::kPlayGame, kMenuStateNone, true},
      {"a session runs", 6, MainTracker::kPlayGame, kMenuStateNone, false},
      {"a level loads", 0, MainTracker::kLoadLevel, kMenuStateNone, false},
      {"waiting on input", 0, MainTracker::kLoadWaitOnInput, kMenuStateNone, false},
      {"waiting for a game", 0, MainTracker::kWaitForGame, kMenuStateNone, false},
      {"the legal screens", 0, MainTracker::kMainMenu, 0, false},
      {"menu state 58", 0, MainTracker::kMainMenu, 58, false},
      {"the main menu", 0, MainTracker::kMainMenu, 5, true},
  };
  for (const Case& c : cases) {
    BackgroundPlatform background;
    // A fresh shell for each case, since one that had already spent a step in the background would
    // treat the next as its second.
    PCGameShell inBackground(&background);
    layers.net.sessionState = c.sessionState;
    GetMainTracker().currentState = c.topState;
    layers.menuStates.currentIndex = c.menuState;

    // The first step in the background sleeps once and returns to the loop.
    background.backgroundAsks = 1;
    TakeCalls();
    EXPECT_TRUE(inBackground.ServiceStep(1.0f)) << c.name;
    std::vector<std::string> first = TakeCalls();
    EXPECT_EQ(Count(first, "sleep 100"), c.pauses ? 1 : 0) << c.name;
    EXPECT_EQ(Count(first, "sound pause"), 0) << c.name;

    // The second keeps control, sound paused, pumping, until the game is in front again.
    background.backgroundAsks = 3;
    EXPECT_TRUE(inBackground.ServiceStep(1.0f)) << c.name;
    std::vector<std::string> second = TakeCalls();
    EXPECT_EQ(Count(second, "sound pause"), c.pauses ? 1 : 0) << c.name;
    EXPECT_EQ(Count(second, "sound resume"), c.pauses ? 1 : 0) << c.name;
    // Three background answers give four pumps when the shell waits, one more than the answers. A
    // step that does not pause pumps once.
    EXPECT_EQ(Count(second, "pump messages"), c.pauses ? 4 : 1) << c.name;
  }
  layers.menuStates.currentIndex = kMenuStateNone;
  layers.net.sessionState = 0;
}

// The budget is an integer division with a floor: 1615 / 16 gives 100, 3200 / 16 gives 200, and 0
// objects still get 100.
TEST_F(PCGameShellTest, CollectorBudgetIsASixteenthOfTheObjectsAtLeast100) {
  const std::pair<int32_t, std::string> cases[] = {{0, "gc step 100"}, {1600, "gc step 100"}, {1615, "gc step 100"},
                                                   {3200, "gc step 200"}, {16000, "gc step 1000"}};
  for (const auto& [objects, step] : cases) {
    layers.collector.objects = objects;
    TakeCalls();
    shell.Update(1.0f);
    EXPECT_EQ(Count(TakeCalls(), step), 1) << objects;
  }
  // A request replaces the incremental work of one update with a full collection, so no "gc begin"
  // may appear, and the shell clears the request itself so that it runs once.
  shell.fullCollectionRequested = 1;
  shell.Update(1.0f);
  std::vector<std::string> calls = TakeCalls();
  EXPECT_EQ(Count(calls, "gc full"), 1);
  EXPECT_EQ(Count(calls, "gc begin"), 0);
  EXPECT_EQ(shell.fullCollectionRequested, 0);
}

TEST_F(PCGameShellTest, WorldUpdateSkippedWhilePausedOrHeldByACinematic) {
  class Cinematic : public test::FakeCinematicHandler {
   public:
    // Active at all times, so whether a cinematic plays is decided by the handler pointer in the
    // flow state alone.
    bool IsActive(bool) const override { return true; }
    bool KeepsWorldRunning() const override { return worldRuns; }
    bool worldRuns = false;
  } cinematic;
  struct Case {
    uint8_t worldState;
    bool cinematicPlays;
    bool worldRuns;
    bool updates;
  };
  // Being held by a menu does not stop the world, while being paused or loading does. A playing
  // cinematic stops it unless its handler says the world keeps running.
  const Case cases[] = {{kWorldPlay, false, false, true},
                        {kWorldPausedOrLoading, false, false, false},
                        {kWorldHeldByMenu, false, false, true},
                        {kWorldPlay, true, false, false},
                        {kWorldPlay, true, true, true}};
  for (const Case& c : cases) {
    GameFlowState& flow = GetGameFlowState();
    flow.worldState = c.worldState;
    cinematic.worldRuns = c.worldRuns;
    flow.cinematicHandler = c.cinematicPlays ? &cinematic : nullptr;
    TakeCalls();
    shell.Update(1.0f);
    EXPECT_EQ(Count(TakeCalls(), "world instances"), c.updates ? 1 : 0) << int(c.worldState) << c.cinematicPlays;
  }
  // The handler is a local of this test and the flow state is global, so the pointer must go
  // before the object does.
  GetGameFlowState().cinematicHandler = nullptr;
}

TEST_F(PCGameShellTest, UpdateLoopCallbacksRunInOrderAndLeaveWhenDestroyed) {
  ::test::RecordingCallback first;
  {
    ::test::RecordingCallback second;
    shell.AddUpdateLoopCallback(&first);
    shell.AddUpdateLoopCallback(&second);
    TakeCalls();
    shell.Update(1.0f);
    EXPECT_EQ(Count(TakeCalls(), "update-loop callback"), 2);
  }
  // The second callback left its scope without a removal call. One recorded call shows that its
  // destructor took it off the list; otherwise the shell would be calling a destroyed object.
  shell.Update(1.0f);
  EXPECT_EQ(Count(TakeCalls(), "update-loop callback"), 1);
  shell.RemoveUpdateLoopCallback(&first);
  shell.Update(1.0f);
  EXPECT_EQ(Count(TakeCalls(), "update-loop callback"), 0);
}

TEST_F(PCGameShellTest, StartUnitNameTakesTheSuffixOnlyWithBothFlags) {
  std::snprintf(shell.startUnitName, sizeof shell.startUnitName, "%s", "harbour");
  std::snprintf(shell.startUnitSuffix, sizeof shell.startUnitSuffix, "%s", "_night");
  const struct {
    uint8_t a, b;
    const char* expected;
  } cases[] = {{0, 0, "harbour"}, {1, 0, "harbour"}, {0, 1, "harbour"}, {1, 1, "harbour_night"}};
  for (const auto& c : cases) {
    shell.suffixFlags[0] = c.a;
    shell.suffixFlags[1] = c.b;
    // Composed again for each pair of flags from the same two buffers; one flag alone, whichever
    // it is, leaves the plain name.
    shell.ComposeStartUnitName();
    EXPECT_STREQ(shell.GetCurrentUnitName(), c.expected);
  }
}

TEST_F(PCGameShellTest, DataRootMakesThePathsAndTheBuildersStayInsideTheirBuffers) {
  struct StreamFolders : ::test::RecordingSound {
    // Copies both strings, so the checks do not depend on how long the caller's buffers live.
    void SetStreamFolders(const char* audio, const char* cinematic) override {
      audioFolder = audio;
      cinematicFolder = cinematic;
    }
    std::string audioFolder, cinematicFolder;
  } sound;
  // Must be in place before SetDataRoot, which passes the stream folders on to the sound layer as
  // part of the change.
  ScopedService<SoundLayer> useSound(SoundLayerSlot(), sound);
  SetDataRoot("pc-w");
  EXPECT_STREQ(GetDataRootName(), "pc-w");
  EXPECT_STREQ(GetDataPrefix(), "pc-w\\");
  EXPECT_EQ(sound.audioFolder, "pc-w\\audio\\streams\\");
  EXPECT_EQ(sound.cinematicFolder, "pc-w\\cinstream\\");

  // What a builder makes in a roomy buffer.
  auto built = [](auto build) {
    char path[64];
    // A builder's false return becomes a marker text, so a path that did not fit fails the
    // comparison instead of passing as an empty string.
    return build(path, sizeof path) ? std::string(path) : std::string("<did not fit>");
  };
  // The builders differ in what they add: the unit, group and layer paths get ".drm", the others
  // take the name as given. A layer joins its two names with an underscore, and music uses its
  // name both as folder and as file.
  const struct {
    std::string made;
    const char* expected;
  } cases[] = {
      {built([](char* b, size_t n) { return MakeDrmPath(b, n, "unit"); }), "pc-w\\unit.drm"},
      {built([](char* b, size_t n) { return MakeDataPath(b, n, "shaderlib"); }), "pc-w\\shaderlib"},
      {built([](char* b, size_t n) { return MakeStreamGroupPath(b, n, "north"); }), "pc-w\\StreamGroups\\north.drm"},
      {built([](char* b, size_t n) { return MakeStreamLayerPath(b, n, "north", "rocks"); }),
       "pc-w\\StreamLayers\\north_rocks.drm"},
      {built([](char* b, size_t n) { return MakePadShockPath(b, n, "padshocklib.tfb"); }),
       "pc-w\\padshock\\padshocklib.tfb"},
      {built([](char* b, size_t n) { return MakeMusicPath(b, n, "theme"); }), "pc-w\\music\\theme\\theme"},
      {built([](char* b, size_t n) { return MakeDataFolderPath(b, n, "symbol.ids"); }), "pc-w\\symbol.ids"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);

  // The full path, pc-w\StreamGroups\north.drm, has 27 characters and needs 28 bytes with its
  // terminator, so 16 cannot hold it. A failed build leaves an empty string, not a cut path.
  char small[16];
  EXPECT_FALSE(MakeStreamGroupPath(small, sizeof small, "north"));  // too long: empty, nothing overrun
  EXPECT_STREQ(small, "");
  SetDataRoot("a_platform_name_longer_than_thirty_two_characters");
  EXPECT_EQ(std::string(GetDataRootName()).size(), 32u);
  SetDataRoot("");
}

TEST_F(PCGameShellTest, MovieUpdateSkipsTheWorldAndScripts) {
  shell.UpdateForMovie(1.0f);
  // The whole record is compared, so an extra call, such as a world update, fails the test just as
  // a missing or misplaced one does.
  std::vector<std::string> expected = {"sound streams", "sound",         "menu states",     "online",
                                       "user manager",  "notifications", "store callbacks", "pump messages"};
  // The notification call is recorded only if the fixture's fake is the manager in use, so it is
  // expected only then.
  if (GetNotificationDisplayManager() != &layers.notifications) std::erase(expected, "notifications");
  EXPECT_EQ(TakeCalls(), expected);
  EXPECT_EQ(layers.sound.lastStreamStep, -100.0f);
}

// The shell over a render device of the chosen back end, with the settings file in a
// temporary folder.
class DeviceRecoveryTest : public PCGameShellTest {
 protected:
  // Starts from a reset Direct3D system, then chooses the back end before creating the device,
  // because the choice decides which kind of device is made.
  void UseDevice(int32_t renderApi) {
    platform::d3d::ResetD3DSystem();
    ASSERT_TRUE(::test::ChooseRenderApiAs(true, renderApi));
    ASSERT_TRUE(CreateRenderDevice(DeviceParams{0, 1280, 720, 60, false, false, 0, 0}));
  }
  void TearDown() override {
    zyn::StopRenderDeviceManagers();
    platform::d3d::ResetD3DSystem();
    // This override hides the base version, which has to be called for the tracker to be put back.
    PCGameShellTest::TearDown();
  }
  platform::d3d::D3DSystem& System() { return platform::d3d::GetD3DSystem(); }

  ::test::TempFolder folder;
  ::test::ScopedEnv config{"XDG_CONFIG_HOME", folder.Path().c_str()};
};

TEST_F(DeviceRecoveryTest, LostDirect3D9DeviceIsResetAndTheFlashDynamicTexturesRefreshed) {
  UseDevice(kRenderApiD3D9);
  // The counter is process-wide and may already have moved, so the test looks at the difference
  // from here.
  const uint64_t refreshes = ScaleformTexture::RefreshCount();
  const auto rebuilt = [&] { return ScaleformTexture::RefreshCount() - refreshes; };
  System().deviceLost = true;
  // One failing reset spreads the recovery over two steps: the first leaves the device lost, the
  // second brings it back. deviceResets ends at 1 because only the successful reset is counted.
  System().failedDeviceResets = 1;
  EXPECT_EQ(GetWindowDevice().GetDeviceState(), kDeviceLost);

  EXPECT_TRUE(shell.ServiceStep(1.0f));  // the reset fails: still lost, nothing rebuilt
  EXPECT_TRUE(GetWindowDevice().IsDeviceLost());
  EXPECT_EQ(rebuilt(), 0u);
  EXPECT_TRUE(shell.ServiceStep(1.0f));
  EXPECT_FALSE(GetWindowDevice().IsDeviceLost());
  EXPECT_EQ(GetWindowDevice().GetDeviceState(), kDeviceUsable);
  EXPECT_EQ(System().deviceResets, 1);
  EXPECT_EQ(rebuilt(), 1u);
  EXPECT_TRUE(shell.ServiceStep(1.0f));  // a usable device is left alone
  EXPECT_EQ(rebuilt(), 1u);
}

TEST_F(DeviceRecoveryTest, Direct3D11IsNeverResetAsALostDevice) {
  UseDevice(kRenderApiD3D11);
  // Makes sure the choice really is Direct3D 11; on Direct3D 9 the same lost flag would lead to a
  // reset.
  ASSERT_EQ(GetRenderApiChoice(), kRenderApiChoiceD3D11);
  const uint64_t refreshes = ScaleformTexture::RefreshCount();
  System().deviceLost = true;
  EXPECT_TRUE(shell.ServiceStep(1.0f));
  EXPECT_FALSE(GetWindowDevice().IsDeviceLost());
  EXPECT_EQ(System().deviceResets, 0);
  EXPECT_EQ(ScaleformTexture::RefreshCount(), refreshes);
}

TEST_F(DeviceRecoveryTest, RemovedDeviceWhilePausedAsksForSettingsAndRecreatesOrQuits) {
  const std::string told = "message " + GetShellText(0) + ": " + GetShellText(15);
  using Calls = std::vector<std::string>;
  struct Case {
    const char* name;
    int32_t state;
    int32_t failedCreations;
    std::vector<bool> answers;
    Calls calls;  // the recovery's calls in order
    bool quits;
  };
  // Each failed creation repeats the whole round of hiding, telling, asking and showing, so one
  // failure with two confirmations gives eight calls. A cancelled dialog ends the round before
  // "show window" and quits.
  const Case cases[] = {
      {"removed, confirmed", kDeviceRemoved, 0, {true}, {"hide window", told, "settings dialog", "show window"}, false},
      {"hung, cancelled", kDeviceHung, 0, {false}, {"hide window", told, "settings dialog"}, true},
      {"re-creation fails once",
       kDeviceRemoved,
       1,
       {true, true},
       {"hide window", told, "settings dialog", "show window", "hide window", told, "settings dialog", "show window"},
       false},
      {"fails, then cancelled",
       kDeviceRemoved,
       1,
       {true, false},
       {"hide window", told, "settings dialog", "show window", "hide window", told, "settings dialog"},
       true},
  };
  for (const Case& c : cases) {
    UseDevice(kRenderApiD3D11);
    BackgroundPlatform background;
    background.dialogAnswers = c.answers;
    PCGameShell paused(&background);
    // Set after UseDevice, so the device is created normally and only then reported as removed or
    // hung.
    System().deviceState = c.state;

    background.backgroundAsks = 1;  // the first step in the background returns to the loop
    EXPECT_TRUE(paused.ServiceStep(1.0f)) << c.name;
    background.backgroundAsks = 2;
    // Also set after UseDevice, so that the failure hits the re-creation and not the creation of
    // the first device.
    System().failedDeviceCreations = c.failedCreations;
    TakeCalls();
    const bool goesOn = paused.ServiceStep(1.0f);
    Calls recovery;
    // Sleeps, sound calls and pumps are filtered out. "message" has to stand at the start, which
    // keeps "pump messages" out of the list.
    for (const std::string& call : TakeCalls())
      if (call.find("window") != std::string::npos || call.rfind("message", 0) == 0 || call == "settings dialog")
        recovery.push_back(call);
    EXPECT_EQ(recovery, c.calls) << c.name;
    EXPECT_EQ(goesOn, !c.quits) << c.name;
    EXPECT_EQ(paused.IsQuitRequested(), c.quits) << c.name;
    EXPECT_EQ(GetWindowDevice().GetDeviceState() == kDeviceUsable && GetWindowDevice().HasDevice(), !c.quits)
        << c.name;
    // Every confirmed dialog stored its settings.
    const bool saved = ::test::ReadFile(folder.Path() + "/vallorn/settings.ini").find("Graphics") != std::string::npos;
    // The first answer decides: in the last case it is confirmed and stored, and the file remains
    // although the second dialog is cancelled.
    EXPECT_EQ(saved, c.answers.front()) << c.name;
    // Without this, a file stored by one case would still be found by the next.
    std::filesystem::remove(folder.Path() + "/vallorn/settings.ini");
    zyn::StopRenderDeviceManagers();
  }
}

// No step here is a second one in the background, so the removed device must not bring up the
// dialog. The record is emptied once before both steps, and the final count covers them together.
TEST_F(DeviceRecoveryTest, RemovedDeviceIsLeftAloneUntilTheGameStaysInTheBackground) {
  UseDevice(kRenderApiD3D11);
  System().deviceState = kDeviceRemoved;
  BackgroundPlatform background;
  PCGameShell shellInFront(&background);
  TakeCalls();
  EXPECT_TRUE(shellInFront.ServiceStep(1.0f));  // in front
  background.backgroundAsks = 1;
  EXPECT_TRUE(shellInFront.ServiceStep(1.0f));  // first step in the background
  EXPECT_EQ(Count(TakeCalls(), "settings dialog"), 0);
}

}  // namespace
}  // namespace zyn
