// The game flow's switches and the player answers shared code asks of it.
#include "game/shell/loop/GameFlowSwitches.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {
namespace {

class GameFlowSwitchesTest : public ::testing::Test {
 protected:
  // The flow state is one shared object, so what a test writes to it would carry into the next
  // test. Resetting in the destructor also covers a test that ends early.
  ~GameFlowSwitchesTest() override { ResetGameFlowState(); }
};

TEST_F(GameFlowSwitchesTest, TheSwitchesSetTheHoldFlagAndTheFrozenBitAlone) {
  GameFlowState& flow = GetGameFlowState();
  // Starts with another bit set, so the check below fails if freezing assigns the word instead of
  // adding its bit to it.
  flow.flagsA = kFlagsAStreamingOnly;
  SetWorldTimeFrozen();
  EXPECT_EQ(flow.flagsA, kFlagsAStreamingOnly | kFlagsAWorldTimeFrozen);
  SetHoldFrameLoop(true);
  EXPECT_EQ(flow.holdFrameLoop, 1);
  SetHoldFrameLoop(false);
  EXPECT_EQ(flow.holdFrameLoop, 0);
}

TEST_F(GameFlowSwitchesTest, APlayerIsInAPlayStateInWorldStatesTwoAndFourWithAPlayerInstance) {
  Instance playerInstance;
  playerInstance.flags = Instance::kPlayerFlag;
  // Carries no player flag, so a player bound to it is refused in each world state: having an
  // instance is not enough.
  Instance crate;
  Player player;
  player.instance = &playerInstance;
  Player holdingCrate;
  holdingCrate.instance = &crate;
  const Player withoutInstance;
  struct Case {
    uint8_t worldState;
    bool inPlay;
  };
  // Ordinary play answers false. The answer is true just for the paused-or-loading and
  // held-by-menu states.
  const Case cases[] = {{kWorldPlay, false},         {kWorldResumedByScript, false}, {kWorldPausedOrLoading, true},
                        {kWorldFrozen, false},       {kWorldHeldByMenu, true},       {kWorldRoundEnded, false}};
  for (const Case& c : cases) {
    GetGameFlowState().worldState = c.worldState;
    EXPECT_EQ(IsPlayerInPlayState(&player), c.inPlay) << int(c.worldState);
    EXPECT_FALSE(IsPlayerInPlayState(&holdingCrate)) << int(c.worldState);
    EXPECT_FALSE(IsPlayerInPlayState(&withoutInstance)) << int(c.worldState);
    EXPECT_FALSE(IsPlayerInPlayState(nullptr)) << int(c.worldState);
  }
}

TEST_F(GameFlowSwitchesTest, ThePlayerRecordWordIsMinusOneWithoutARecordOrForASkippedPlayer) {
  PlayerObjectRecord record;
  record.sharedWord = 77;
  Player player;
  EXPECT_EQ(GetPlayerRecordWord(nullptr), -1);
  EXPECT_EQ(GetPlayerRecordWord(&player), -1) << "no record";
  player.record = &record;
  EXPECT_EQ(GetPlayerRecordWord(&player), 77);
  // The record with 77 is still attached here, so the skip flag alone turns the answer to -1.
  player.skip = true;
  EXPECT_EQ(GetPlayerRecordWord(&player), -1);
}

}  // namespace
}  // namespace zyn
