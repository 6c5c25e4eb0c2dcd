// The shell's side of the freeze node: freezing pauses the node's sound group, holds the
// pause manager and sets the world state 4; unfreezing undoes all three.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/pause/PauseManager.h"
#include "engine/sound/SoundInputHooks.h"
#include "engine/sound/SoundMixTable.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/shell/actiongraph/GameActionGraphHooks.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {
namespace {

// Told after the shell's pause wrappers have moved a sound group.
class RecordingSoundHooks final : public SoundInputHooks {
 public:
  // Each hook appends a word and clears nothing, so a test compares the whole sequence and would
  // also catch a call made twice or out of order.
  void OnSoundPaused() override { calls.push_back("paused"); }
  void OnSoundResumed() override { calls.push_back("resumed"); }
  std::vector<std::string> calls;
};

// The flow state and the sound pause state are global, so they are reset both before and after
// each test.
class GameActionGraphServicesTest : public ::testing::Test {
 protected:
  GameActionGraphServicesTest() {
    ResetGameFlowState();
    ClearSoundPauseState();
    // A null result from Create leaves the flag false, and the destructor then leaves the manager
    // alone.
    createdPause_ = PauseManager::Create() != nullptr;
  }
  ~GameActionGraphServicesTest() override {
    if (createdPause_) PauseManager::Destroy();
    ClearSoundPauseState();
    ResetGameFlowState();
  }

  RecordingSoundHooks hooks_;
  // This binding refers to hooks_, so it must stay declared below it: members are built in order
  // and destroyed in reverse.
  ScopedService<SoundInputHooks> useHooks_{SoundInputHooksSlot(), hooks_};
  ActionGraphServices& services_ = GetGameActionGraphServices();
  bool createdPause_ = false;
};

TEST_F(GameActionGraphServicesTest, FreezeHoldsTheGameAndUnfreezeLetsItGo) {
  PauseManager& pause = *GetPauseManager();
  // With no hold at the start, the hold seen after the freeze can come from nothing but
  // FreezeGame.
  ASSERT_FALSE(pause.HasHolds());
  services_.FreezeGame(7);
  EXPECT_EQ(hooks_.calls, std::vector<std::string>{"paused"});
  EXPECT_EQ(GetSoundPauseState(), 1);
  EXPECT_TRUE(pause.HasHolds());
  EXPECT_EQ(GetGameFlowState().worldState, kWorldHeldByMenu);
  // This pins the number itself, since the comparison above would still pass if the constant were
  // renumbered.
  EXPECT_EQ(kWorldHeldByMenu, 4);

  services_.UnfreezeGame(7);
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"paused", "resumed"}));
  // A resumed group reads 2, a state of its own distinct from the paused 1.
  EXPECT_EQ(GetSoundPauseState(), 2);
  EXPECT_FALSE(pause.HasHolds());
  EXPECT_EQ(GetGameFlowState().worldState, kWorldPlay);
}

TEST_F(GameActionGraphServicesTest, WithoutAPauseManagerFreezingStillPausesTheSoundAndTheWorld) {
  if (!createdPause_) GTEST_SKIP() << "the pause manager is not this test's to destroy";
  PauseManager::Destroy();
  // Cleared at once so that the destructor does not destroy the manager a second time.
  createdPause_ = false;
  ASSERT_EQ(GetPauseManager(), nullptr);
  services_.FreezeGame(3);
  EXPECT_EQ(GetGameFlowState().worldState, kWorldHeldByMenu);
  services_.UnfreezeGame(3);
  EXPECT_EQ(GetGameFlowState().worldState, kWorldPlay);
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"paused", "resumed"}));
}

}  // namespace
}  // namespace zyn
