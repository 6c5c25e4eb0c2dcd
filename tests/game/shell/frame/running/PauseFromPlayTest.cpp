// The pause menu over a running game: the game starts headless on the packed sample data as
// the main job does, plays its level, and Escape (the pause action 202 and the menus' back)
// pauses it into the pause menu and resumes it again, the keyboard fed as the window feeds it.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/pause/PauseManager.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/actiongraph/NodeTypeRegistry.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuStateChange.h"
#include "platform/window/RawInput.h"
#include "tests/support/HeadlessGame.h"

namespace zyn {
namespace pause_from_play {

// Frames of play before the first press: the level's opening fade is over (a fade holds the
// pause button back).
constexpr int kPlayFrames = 90;
// Frames between presses, lasting at least as long as the menus lock their input after a
// change of state and after an accept (on the real-time clock, which frames of fixed game
// time may outrun).
constexpr int kSettleFrames = 15;
constexpr uint64_t kMenuInputLockMs = 600;
// The most frames the resume animation's 0.33 s may take: while the game is paused the
// menus' step follows the real-time clock.
constexpr int kMostResumeFrames = 900;
// The set-1 scan code of Escape.
constexpr uint16_t kEscapeScanCode = 0x01;
constexpr uint16_t kKeyMake = 0;

const bool kEndsLikeTheGame = ::test::EndTestProgramLikeTheGame();

class PauseFromPlayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(kEndsLikeTheGame);
    game_ = new ::test::HeadlessGame(VALLORN_DATA_PATH, ::test::HeadlessGame::Timing::kFixedStep);
  }

  static void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) ASSERT_TRUE(RunMainLoopFrame());
  }
  // At least `count` frames, and on until the menus take input again.
  static void Settle(int count) {
    const uint64_t until = GetTimeMs() + kMenuInputLockMs;
    RunFrames(count);
    while (GetTimeMs() < until) RunFrames(1);
  }

  // Escape down for one frame and up again, as the window forwards a key.
  static void PressEscape() {
    KeyRecord(kKeyMake);
    RunFrames(1);
    KeyRecord(platform::kKeyBreak);
    RunFrames(1);
  }

  static void KeyRecord(uint16_t flags) {
    platform::RawInputRecord record{};
    record.kind = platform::RawInputRecord::kKeyboard;
    record.keyboard = {kEscapeScanCode, flags, platform::kVirtualNone};
    PCRawKeyBoard* keyboard = GetRawKeyboard();
    ASSERT_NE(keyboard, nullptr);
    keyboard->OnWindowMessage(platform::kMessageRawInput, platform::kRawInputForeground, 0, &record);
  }

  // Frames until no menu is shown, at most `limit`.
  static void RunUntilNoMenu(int limit) {
    for (int frame = 0; frame < limit && CurrentMenu() != kMenuStateNone; ++frame) RunFrames(1);
  }

  static bool Paused() { return GetPauseManager() != nullptr && GetPauseManager()->IsPaused(); }
  static uint16_t CurrentMenu() { return GetUiMenuStateManager().CurrentIndex(); }

  static inline ::test::HeadlessGame* game_ = nullptr;
};

// This program plays the level without the node families (the program links them whole): a
// reference from the shell into the families' library would pull in whichever batch of node
// types holds it, and the harbour graph's menu, delay or NPC nodes would then run half-wired.
TEST(PauseFromPlayLinkTest, TheLevelPlaysWithoutAnyNodeFamily) {
  // The harbour graph's menu state, delay, NPC goal and waypoint nodes, and the crow.
  constexpr int32_t kFamilyTypes[] = {516, 529, 248, 280, 243};
  for (const int32_t type : kFamilyTypes)
    EXPECT_EQ(FindNodeType(type), nullptr) << "node type " << type << " is linked into the shell's tests";
}

TEST_F(PauseFromPlayTest, EscapePausesThePlayerIntoThePauseMenuAndEscapeResumesPlay) {
  ASSERT_TRUE(game_->IsPlaying());
  RunFrames(kPlayFrames);
  Player* player = GetPlayerList().GetLocalPlayer(0);
  ASSERT_NE(player, nullptr);
  const HealthComponent* health = FindHealthComponent(player->instance);
  ASSERT_NE(health, nullptr) << "the sample player has no health, so her pause button is never read";
  ASSERT_GT(health->currentHealth, 0);
  ASSERT_EQ(CurrentMenu(), kMenuStateNone);
  ASSERT_FALSE(Paused());

  PressEscape();
  EXPECT_EQ(CurrentMenu(), kMenuStatePause);
  RunFrames(kSettleFrames);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(GetGameFlowState().worldState, kWorldPausedOrLoading);
  // The paused world stands still.
  const uint32_t pausedAt = GetGameFlowState().worldClockMs;
  Settle(kSettleFrames);
  EXPECT_EQ(GetGameFlowState().worldClockMs, pausedAt);
  EXPECT_EQ(CurrentMenu(), kMenuStatePause);

  // Escape again: back and the pause action both resume; the menu closes after its
  // animation and the game plays on.
  PressEscape();
  EXPECT_EQ(CurrentMenu(), kMenuStatePause);
  RunUntilNoMenu(kMostResumeFrames);
  EXPECT_EQ(CurrentMenu(), kMenuStateNone);
  RunFrames(kSettleFrames);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(GetGameFlowState().worldState, kWorldPlay);
  EXPECT_GT(GetGameFlowState().worldClockMs, pausedAt);
  EXPECT_TRUE(game_->IsPlaying());
}

}  // namespace pause_from_play
}  // namespace zyn
