/*
 * Checks that pausing and resuming the game change the flow state, the world flags, the time-scale
 * hold and the sound, menu and script services together. Recording services append one string per
 * call to a single list, which the tests compare as a whole, so a missing call or a changed order
 * fails. The flow state and the time-scale manager are shared by the whole program, hence the
 * reset before each test. The last test reaches pause and resume through the game's pause listener
 * instead, online and offline.
 */
#include "game/shell/timing/PauseGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/pause/PauseManager.h"
#include "engine/padshock/PadShock.h"
#include "engine/script/ScriptManager.h"
#include "engine/script/natives/events/ScriptPauseState.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/WorldFlags.h"
#include "engine/world/WorldLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/timing/GameScriptPauseState.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/MenuLayer.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace {

// One list for the three recorders, so calls to different services keep their order relative to
// each other. Tests clear it midway to see the calls of one step alone.
std::vector<std::string> g_calls;

class RecordingSound : public ::test::QuietSoundLayer {
 public:
  void Pause(uint32_t argument) override { g_calls.push_back("sound pause " + std::to_string(argument)); }
  void Resume(uint32_t argument) override { g_calls.push_back("sound resume " + std::to_string(argument)); }
  // A step of any length other than 0.0001f is recorded as "sound step ?", which then fails the
  // comparison with the expected list.
  void Step(float dt) override { g_calls.push_back(dt == 0.0001f ? "sound step" : "sound step ?"); }
};

class RecordingMenus : public ::test::QuietMenuManager {
 public:
  void OpenPopup(int32_t id) override { g_calls.push_back("open popup " + std::to_string(id)); }
  void ClosePausePopup() override { g_calls.push_back("close pause popup"); }
  void CloseHintPanel() override { g_calls.push_back("close hint panel"); }
};

class RecordingScripts : public ::test::QuietScriptManager {
 public:
  void PauseThreads() override { g_calls.push_back("scripts pause"); }
  void ResumeThreads() override { g_calls.push_back("scripts resume"); }
};

class PauseGameTest : public testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    ResetGameFlowState();
    GetTimeScaleManager().Reset();
    // The event test can end with vibration off, as its last case does, so it is switched on again
    // here.
    PadShock::Enable();
  }
  // The first test ends with the game still paused and the event test leaves its last top state in
  // the tracker; without this, both would carry over into the next test.
  void TearDown() override {
    GetWorldFlags().paused = 0;
    GetMainTracker().currentState = MainTracker::kNone;
  }

  RecordingSound sound;
  // Declared after the recorder it installs: members are destroyed in reverse order, so the slot
  // lets go of the recorder before the recorder dies. The same holds for the two pairs below.
  ScopedService<SoundLayer> useSound_{SoundLayerSlot(), sound};
  RecordingMenus menus;
  ScopedService<MenuManager> useMenus{MenuManagerSlot(), menus};
  RecordingScripts scripts;
  ScopedService<ScriptManager> useScripts{ScriptManagerSlot(), scripts};
  GameFlowState& flow = GetGameFlowState();
};

TEST_F(PauseGameTest, PauseStopsWorldSoundAndScriptsAndHoldsTheTimeScale) {
  // Set beforehand, so that the check after the pause proves the bit was cleared and not merely
  // never set.
  flow.flagsC = kFlagsCWorldClockStopped;
  PauseGame(false, 7);
  EXPECT_EQ(flow.worldState, kWorldPausedOrLoading);
  EXPECT_EQ(flow.flagsC & kFlagsCWorldClockStopped, 0u);
  EXPECT_NE(flow.flagsB & kFlagsBPausedTiming, 0u);
  EXPECT_EQ(GetWorldFlags().paused, 1);
  // At factor 1.0 the channel slows nothing down; being active is what lets it hold lower channels
  // off during the pause.
  const TimeScaleChannel& hold = GetTimeScaleManager().channels[kTimeScalePauseChannel];
  EXPECT_EQ(hold.kind, kTimeScalePauseChannel);
  EXPECT_EQ(hold.active, 1);
  EXPECT_EQ(hold.factorA, 1.0f);
  // The order counts: sound is paused and stepped twice before the popup opens, and the scripts
  // stop last. The 7 is PauseGame's second argument passed on to the sound layer.
  const std::vector<std::string> expected = {"sound pause 7", "sound step", "sound step", "open popup 8",
                                             "close hint panel", "scripts pause"};
  EXPECT_EQ(g_calls, expected);

  g_calls.clear();
  // With true as first argument popup 8 must stay closed. Only that call is counted, since this
  // pause starts from a world that is already paused.
  PauseGame(true, 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "open popup 8"), 0);
}

TEST_F(PauseGameTest, ResumeUndoesThePause) {
  GetPlayerList().Clear();
  Player* player = GetPlayerList().Append(new Player(nullptr));
  // Bits 0 and 1 are both set, so the result 0x2 shows that resuming clears bit 0 alone and leaves
  // the other bit as it was.
  player->hudOwnerFlags = 0x3;
  PauseGame(true, 0);
  g_calls.clear();
  ResumeGame(3);
  EXPECT_EQ(player->hudOwnerFlags, 0x2u);  // the HUD's pause bit goes
  GetPlayerList().Clear();
  EXPECT_EQ(flow.worldState, kWorldPlay);
  EXPECT_EQ(flow.flagsB & kFlagsBPausedTiming, 0u);
  EXPECT_EQ(GetWorldFlags().paused, 0);
  // The hold must be given up entirely, both inactive and without a kind, or it would go on
  // outranking lower channels after the pause.
  EXPECT_EQ(GetTimeScaleManager().channels[kTimeScalePauseChannel].active, 0);
  EXPECT_EQ(GetTimeScaleManager().channels[kTimeScalePauseChannel].kind, kTimeScaleKindNone);
  const std::vector<std::string> expected = {"close pause popup", "sound resume 3", "scripts resume"};
  EXPECT_EQ(g_calls, expected);

  // A world that is not paused resumes its scripts only.
  g_calls.clear();
  ResumeGame(0);
  EXPECT_EQ(g_calls, std::vector<std::string>{"scripts resume"});
}

TEST_F(PauseGameTest, ObjectScriptsStayFrozenForTheWholePause) {
  // Installs the game's pause state for this test only, so that GetScriptPauseState() answers from
  // what PauseGame and ResumeGame change.
  ScopedService<ScriptPauseState> useGame(ScriptPauseStateSlot(), GetGameScriptPauseState());
  EXPECT_NE(GetScriptPauseState().PauseState(), kScriptFrozenPauseState);
  PauseGame(true, 0);
  EXPECT_EQ(GetScriptPauseState().PauseState(), kScriptFrozenPauseState);
  ResumeGame(0);
  EXPECT_EQ(GetScriptPauseState().PauseState(), 0u);
}

TEST_F(PauseGameTest, PauseManagerEventsDecideOnPauseAndResume) {
  struct Case {
    const char* name;
    unsigned int code;
    bool online;
    int32_t topState;
    uint8_t worldBefore;
    uint8_t worldAfter;
    bool vibrationBefore;
    bool vibrationAfter;
  };
  const Case cases[] = {
      {"paused offline pauses the world", kPauseEventPaused, false, MainTracker::kPlayGame, kWorldPlay,
       kWorldPausedOrLoading, true, true},
      {"paused online only stops vibration", kPauseEventPaused, true, MainTracker::kPlayGame, kWorldPlay, kWorldPlay,
       true, false},
      {"resumed resumes and vibrates again", kPauseEventResumed, false, MainTracker::kPlayGame, kWorldPausedOrLoading,
       kWorldPlay, false, true},
      {"reset in the front end resumes", kPauseEventReset, false, MainTracker::kMainMenu, kWorldPausedOrLoading,
       kWorldPlay, false, true},
      {"reset elsewhere leaves the world", kPauseEventReset, false, MainTracker::kPlayGame, kWorldPausedOrLoading,
       kWorldPausedOrLoading, false, true},
      {"other codes do nothing", kPauseEventRequesterAdded, false, MainTracker::kPlayGame, kWorldPausedOrLoading,
       kWorldPausedOrLoading, false, false},
  };
  ::test::RoleNetManager online;
  online.SetHost();
  ::test::QuietNetManager offline;
  for (const Case& c : cases) {
    ResetGameFlowState();
    flow.worldState = c.worldBefore;
    // Serves as a trace of a real resume: it is set before each case, and is expected to be gone
    // only where the world went from paused back to play.
    flow.flagsB = kFlagsBPauseEndPending;
    GetMainTracker().currentState = c.topState;
    ::test::ScopedNetManager useNet{c.online ? static_cast<NetManagerBase&>(online) : offline};
    SetPadShockEnabled(c.vibrationBefore);
    GetGamePauseListener().Call(c.code);
    EXPECT_EQ(flow.worldState, c.worldAfter) << c.name;
    EXPECT_EQ(PadShock::IsEnabled(), c.vibrationAfter) << c.name;
    // True for the "resumed" event and for the reset in the front end. A reset elsewhere turns
    // vibration on but must leave this bit set.
    bool resumed = c.worldBefore == kWorldPausedOrLoading && c.worldAfter == kWorldPlay;
    EXPECT_EQ((flow.flagsB & kFlagsBPauseEndPending) == 0, resumed) << c.name;
  }
}

}  // namespace
}  // namespace zyn
