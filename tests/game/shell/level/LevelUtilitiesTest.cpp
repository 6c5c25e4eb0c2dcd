// What level changes release and reset on the side: the AI area table, the checkpoint
// persistence record, the game mode's data, the player object and the answer to the
// clear-save-data question.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/runtime/system/SystemContext.h"
#include "engine/instance/lifecycle/CheckpointRecord.h"
#include "engine/world/GameInformation.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/npc/NpcLayer.h"
#include "game/shell/level/ClearSaveDataHelper.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/outfit/OutfitManager.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/QuietServices.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using ::test::CountOf;
using ::test::HasInOrder;
using ::test::TakeCalls;

class LevelUtilitiesTest : public testing::Test {
 protected:
  ::test::LevelLayers layers;
};

TEST_F(LevelUtilitiesTest, ClearingTheAreaTableFreesEveryRecordAndEmptiesIt) {
  // The system works inside this vector's 65536 words of 8 bytes, 512 KiB, so the vector has to
  // outlive the DestroySystem call at the end.
  std::vector<uint64_t> block(65536);
  bfx::CreateSystem(block.data(), block.size() * sizeof(uint64_t), bfx::SystemParams{}, nullptr);
  struct Area {
    uint32_t backWord = 0;
  };
  Area areas[3];
  AiAreaTable& table = GetAiAreaTable();
  for (uint32_t id = 0; id < 3; ++id) {
    auto* record = new AiAreaRecord();
    // All handles of one record point at the same area, whose word is non-zero while any of them
    // holds on. A single handle left unreleased would keep that word from returning to 0.
    for (bfx::AreaHandle& handle : record->handles) handle = bfx::AreaHandle::To(&areas[id], nullptr);
    table.Insert(id * 97, record);
  }
  // Shows that the handles did mark their areas; without it the zero checks at the end would pass
  // even if nothing had been linked.
  EXPECT_NE(areas[2].backWord, 0u);
  ClearAiAreaTable();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.BucketCount(), 1u);
  // Every handle let its area go: the areas' blocks are gone with the last of them.
  for (const Area& area : areas) EXPECT_EQ(area.backWord, 0u);
  bfx::DestroySystem();
}

TEST_F(LevelUtilitiesTest, DiscardingTheCheckpointRecordLeavesNone) {
  // The count runs on across tests, so only the difference from here means something: the first
  // discard destroys the record it makes itself, the second the one from Create, which gives 2.
  const uint32_t destroyed = DP_Checkpts::DestroyedCount();
  DiscardCheckpointRecord();  // none yet: one is made and destroyed
  EXPECT_EQ(DP_Checkpts::Get(), nullptr);
  DP_Checkpts::Create();
  DiscardCheckpointRecord();
  EXPECT_EQ(DP_Checkpts::Get(), nullptr);
  EXPECT_EQ(DP_Checkpts::DestroyedCount(), destroyed + 2);
}

TEST_F(LevelUtilitiesTest, ReleasingAGameModeReleasesItsRulesDefinitionsAndObjectives) {
  struct CountingRules : ::test::QuietGameRulesManager {
    void ReleaseResourceHolder() override { ++holderReleases; }
    void Reset() override { ++shutdowns; }
    uint32_t holderReleases = 0;
    uint32_t shutdowns = 0;
  } rules;
  // Puts the rules in the service slot for this scope only. They are declared first, so they are
  // destroyed after the slot has been given back.
  ScopedService<GameRulesManager> useRules(GameRulesManagerSlot(), rules);
  ReleaseGameModeData();
  EXPECT_EQ(rules.holderReleases, 1u);
  EXPECT_EQ(rules.shutdowns, 1u);
  EXPECT_TRUE(HasInOrder(TakeCalls(), {"clear action definitions", "release objectives", "release camps"}));
}

TEST_F(LevelUtilitiesTest, ThePlayerObjectIsPreloadedOnceAndDressedFromTheSlots) {
  GameInformation& info = GetGameInformation();
  // Slots 1 and 3 are in use with different outfits, 4 and 6, so the result tells which of the two
  // slots decided.
  info.playerSlots[1] = {1, 0, 4};
  info.playerSlots[3] = {1, 0, 6};
  OutfitManager& outfits = GetOutfitManager();

  PreloadPlayerObject(GetMainTracker(), false);
  EXPECT_TRUE(HasInOrder(TakeCalls(), {"show loading screen", "request object 7"}));
  EXPECT_EQ(outfits.GetPlayerObject(), 7u);
  EXPECT_EQ(outfits.GetPlayerOutfit(), 6u);  // the last slot in use

  // Preloaded already: no second request; keeping the outfit dresses it in its own.
  PreloadPlayerObject(GetMainTracker(), true);
  EXPECT_EQ(CountOf(TakeCalls(), "request object 7"), 0);
  EXPECT_EQ(outfits.GetPlayerOutfit(), 0u);

  ReleasePlayerObject();
  EXPECT_EQ(CountOf(TakeCalls(), "release object"), 1);
  EXPECT_EQ(outfits.GetPlayerObject(), 0u);
  ReleasePlayerObject();  // nothing left to release
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(LevelUtilitiesTest, TheClearSaveDataAnswerChoosesTheLoadKind) {
  // Answer 1 leads to a plain load with one player infos call and the keep-player flag left off;
  // answer 0 leads to a unit load that sets the flag and makes no such call.
  struct Case {
    int result;
    uint8_t kind;
    bool keepPlayer;
  };
  SaveLoad saveLoad;
  SetSaveLoad(&saveLoad);
  for (const Case& c : {Case{1, kLevelChangeLoad, false}, Case{0, kLevelChangeUnitLoad, true}}) {
    SCOPED_TRACE(c.result);
    // The flow state and the flag outlive a round, so both are cleared here; otherwise the second
    // answer could be judged by what the first one left.
    GetGameFlowState().loadPending = 0;
    SetKeepPlayerFlag(false);
    ClearSaveDataHelper helper;
    helper.Ask("Den97");
    EXPECT_EQ(helper.busy, 1);
    EXPECT_TRUE(saveLoad.AreSavesBlocked());
    TakeCalls();

    helper.GetAnswerCallback()->Call(c.result, 0);

    EXPECT_EQ(helper.busy, 0);
    EXPECT_EQ(GetGameFlowState().pendingLevelChange, c.kind);
    EXPECT_STREQ(GetGameFlowState().nextLevelName, "den97");
    EXPECT_EQ(GetKeepPlayerFlag(), c.keepPlayer);
    EXPECT_EQ(CountOf(TakeCalls(), "player infos"), c.result != 0 ? 1 : 0);
    saveLoad.UnblockSaves();
  }
  // The global slot points at the local saveLoad, so it has to be emptied before that object goes
  // out of scope.
  SetSaveLoad(nullptr);
}

}  // namespace
}  // namespace zyn
