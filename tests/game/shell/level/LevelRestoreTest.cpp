// Rebuilding the world in place: a reload of the current unit restores the last
// checkpoint's record and keeps what the players hold; the restore after a session change
// places the player in its unit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/pause/PauseManager.h"
#include "engine/world/GameInformation.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/LevelUnitLoad.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using ::test::CountOf;
using ::test::HasInOrder;
using ::test::TakeCalls;
using Steps = std::vector<std::string>;

// The region progress as its owner keeps it: a checkpoint writes it, a restore gives the
// checkpoint's value back.
class RegionOwner : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return 8; }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t) override { std::memcpy(entry + 4, &progress, 4); }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t) override { std::memcpy(&progress, entry + 4, 4); }
  uint32_t progress = 0;
};

// The player list's entry: its restore is applied on every restore.
class KeptPlayerListOwner : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return 8; }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t) override { std::memcpy(entry + 4, &players, 4); }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t) override { std::memcpy(&players, entry + 4, 4); }
  uint32_t players = 0;
};

class LevelRestoreTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterSaveEntryOwner(kSaveEntryRegionProgress, &regions);
    RegisterSaveEntryOwner(kSaveEntryPlayerList, &playerList);
    std::strcpy(GetGameFlowState().nextLevelName, "oceanvista");
    ASSERT_NE(LoadLevelUnit("oceanvista"), nullptr);
    ASSERT_NE(LoadLevelUnit("den97"), nullptr);
    GetGameInformation().unitId = 11;  // den97
    Player* player = GetPlayerList().Append(new Player(nullptr));
    player->link.handle = InstanceHandle{12, 3};
  }
  void TearDown() override {
    RegisterSaveEntryOwner(kSaveEntryRegionProgress, nullptr);
    RegisterSaveEntryOwner(kSaveEntryPlayerList, nullptr);
  }

  ::test::LevelLayers layers;
  RegionOwner regions;
  KeptPlayerListOwner playerList;
};

TEST_F(LevelRestoreTest, AReloadRestoresTheCheckpointAndKeepsWhatThePlayersHold) {
  playerList.players = 1;
  TakeCheckpoint(false);
  playerList.players = 4;  // play goes on after the checkpoint
  TakeCalls();

  ReloadCurrentUnit();

  EXPECT_EQ(playerList.players, 1u);  // the checkpoint's player list is back
  const Steps calls = TakeCalls();
  // The teardown before the rebuild.
  EXPECT_TRUE(HasInOrder(calls, {"units", "vision mode reset", "player infos", "stop level sounds", "sound reset",
                                 "detach script threads", "gc full", "movers", "pending removals", "render overrides reset", "terrain",
                                 "effects reset", "interact", "npc reset", "unload oceanvista", "unload den97",
                                 "clear black", "stand-alone frames", "clear fades"}))
      << testing::PrintToString(calls);
  // The rebuild: objects and variables, pre-load steps, the loading screen, the level's
  // unit and the player, the fade-in.
  EXPECT_TRUE(HasInOrder(calls, {"clear fades", "npc reset", "objects", "named values", "animation reset",
                                 "effects reset", "pre-load", "stop sounds", "reinitialise scripts", "show loading screen",
                                 "place players", "players step",
                                 "gameplay post-load", "unit timer", "stream focus 0", "objectives post-load",
                                 "hide loading screen"}))
      << testing::PrintToString(calls);
  EXPECT_EQ(CountOf(calls, "player to unit"), 0);
  // The player holds what it held before; the level's unit is loaded and marked.
  EXPECT_EQ(GetPlayerList().At(0).link.handle.slotIndex, 12u);
  EXPECT_EQ(GetPlayerList().At(0).link.handle.uniqueId, 3u);
  StreamUnit* unit = FindStreamUnitByName("oceanvista");
  ASSERT_NE(unit, nullptr);
  EXPECT_NE(unit->flags & StreamUnit::kFlagLevelUnit, 0u);
  EXPECT_EQ(FindStreamUnitByName("den97"), nullptr);
  EXPECT_FALSE(IsReloadingUnit());
  EXPECT_FALSE(IsLoadingScreenShown());
  EXPECT_FALSE(GetPauseManager()->HasHolds());
  EXPECT_EQ(layers.effects.GetFadeChannel(9), 100.0f);
}

TEST_F(LevelRestoreTest, RestoringGivesEachLoadedUnitItsActivationAndTheNamedUnitItsIntro) {
  TearDownForRestore(false, true, true);
  ASSERT_NE(LoadLevelUnit("oceanvista"), nullptr);  // units the restore finds loaded
  ASSERT_NE(LoadLevelUnit("den97"), nullptr);
  TakeCalls();

  RestoreGameState(false, false, false, true, false);

  const Steps calls = TakeCalls();
  EXPECT_TRUE(HasInOrder(calls, {"activate oceanvista", "activate den97", "intro den97", "reactivate oceanvista",
                                 "reactivate den97", "activation counter"}))
      << testing::PrintToString(calls);
  EXPECT_EQ(CountOf(calls, "intro oceanvista"), 0);
  // Kept scripts: no script reset, no loading screen, no wait for players.
  EXPECT_EQ(CountOf(calls, "reinitialise scripts"), 0);
  EXPECT_EQ(CountOf(calls, "show loading screen"), 0);
  EXPECT_EQ(CountOf(calls, "spawn reset"), 1);  // not restoring the player
}

TEST_F(LevelRestoreTest, TheRestoreAfterASessionChangePlacesThePlayerAndKeepsItsScreen) {
  regions.progress = 2;
  TakeCheckpoint(false);
  regions.progress = 9;
  TakeCalls();

  RestoreAfterSessionChange();

  const Steps calls = TakeCalls();
  EXPECT_TRUE(HasInOrder(calls, {"restore player infos", "player to unit", "show loading screen", "spawn reset"}))
      << testing::PrintToString(calls);
  // With the player placed, the loading screen is left to the session's own flow.
  EXPECT_EQ(CountOf(calls, "hide loading screen"), 0);
  EXPECT_TRUE(IsLoadingScreenShown());
  EXPECT_EQ(regions.progress, 2u);  // the region progress of the checkpoint is back
  // The players were not detached: what they hold stays.
  EXPECT_EQ(GetPlayerList().At(0).link.handle.slotIndex, 12u);
  EXPECT_FALSE(GetPauseManager()->HasHolds());
}

TEST_F(LevelRestoreTest, ARecordWithoutACheckpointRestoresNothingButStillRebuilds) {
  playerList.players = 6;
  GetSavedRecord()->stored.marker = 0;  // a refused record
  TakeCalls();

  ReloadCurrentUnit();

  EXPECT_EQ(playerList.players, 6u);
  EXPECT_NE(FindStreamUnitByName("oceanvista"), nullptr);
}

}  // namespace
}  // namespace zyn
