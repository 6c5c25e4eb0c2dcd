// Loot's experience goes to the looting player's progression and its region rewards come from
// the region manager, for the region of the looter's unit (region 0 outside any); test-only
// calls take nothing.
#include "game/shell/objectmodel/GameInteractServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/components/interact/InteractServices.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/ProgressionRewards.h"
#include "game/player/regions/RegionManager.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace game_interact_services_test {

// Keeps each experience award as one line of text; the other calls give fixed, inert answers.
class RecordedRewards final : public ProgressionRewards {
 public:
  void AwardExperience(Player& player, int32_t amount, const char* source, bool campaign) override {
    // The campaign suffix appears only when that argument is true, so an expected line without it
    // also checks that loot awards are not campaign ones.
    awards.push_back(std::string(player.instance == nullptr ? "?" : "player") + ":" + std::to_string(amount) + ":" +
                     source + (campaign ? ":campaign" : ""));
  }
  uint32_t GetExperience(const Player&) override { return 0; }
  int32_t GetExperienceToNextLevel(const Player&) override { return 0; }
  bool AddAwardProgress(Player&, uint32_t, int32_t) override { return false; }
  void RefreshAward(Player&, uint32_t) override {}
  uint32_t GetAwardProgress(const Player&, uint32_t) override { return 0; }
  void SetAutomaticExperience(bool) override {}
  bool IsAutomaticExperience() override { return false; }

  std::vector<std::string> awards;
};

class GameInteractServicesTest : public testing::Test {
 protected:
  // The order matters: the region records are filled in before the manager is initialised from
  // them.
  GameInteractServicesTest() {
    GetPlayerList().Clear();
    InstallGameInteractServices();
    regions_[0].key = 0x10;
    regions_[0].lootCaps[0] = 4;
    regions_[0].lootCaps[1] = 5;
    regions_[0].lootCaps[2] = 6;
    // The stage list points at the fixture's own member, so that member must last as long as the
    // records are read.
    regions_[0].stages = {&stage_, 1};
    stage_.quotas[1] = 3;  // loot type 4
    stage_.lastPacingStep = -1;
    // Only the key is set. The second region's caps stay zero, and that is why its capped loot is
    // refused.
    regions_[1].key = 0x20;
    RegionManager::Create();
    RegionManager::GetInstance().InitFromGameFlow(regions_, 2);
  }
  ~GameInteractServicesTest() override {
    InteractServicesSlot().Install(previous_);
    GetPlayerList().Clear();
    // Creates the manager again while the region records it was initialised from still exist,
    // since members are destroyed after this body.
    RegionManager::Create();
  }

  // Bound before the constructor body installs the game's services, so it refers to the ones to
  // put back.
  InteractServices& previous_ = InteractServicesSlot().Get();
  ::test::InstanceWorld world;
  RecordedRewards rewards;
  // Declared after the recorder, so it is destroyed first and the slot does not outlast the object
  // it was given.
  ScopedService<ProgressionRewards> useRewards{ProgressionRewardsSlot(), rewards};

 private:
  RegionDataRecord regions_[2] = {};
  RegionStageEntry stage_ = {};
};

TEST_F(GameInteractServicesTest, ExperienceGoesToThePlayersProgressionOnly) {
  Instance& hero = world.Add(7);
  Instance& crate = world.Add(8);
  GetPlayerList().CreatePlayer(hero);
  InteractServices& services = GetInteractServices();
  services.AwardExperience(hero, 40, "LootComponent GiveLootItem");
  // The crate is a live instance but has no player, so the same award must leave no line.
  services.AwardExperience(crate, 40, "LootComponent GiveLootItem");
  EXPECT_EQ(rewards.awards, (std::vector<std::string>{"player:40:LootComponent GiveLootItem"}));
}

TEST_F(GameInteractServicesTest, RegionRewardsComeFromTheRegionManagerAndTestOnlyTakesNothing) {
  Instance& hero = world.Add(7);
  InteractServices& services = GetInteractServices();
  // The rows run in order and share one quota. Kind 4 starts at 3: the test-only row reports 3 and
  // uses nothing, the next takes 2, a request for 5 then gets the last 1, and a further request
  // gets 0. Reordering them changes the expected numbers.
  const struct {
    int32_t kind, count;
    bool testOnly;
    int32_t granted;
  } cases[] = {
      {1, 0, false, 5},  // a per-pickup cap: 0 asks for the whole cap
      {2, 2, false, 2},  // below the cap
      {4, 5, true, 3},   // a quota of 3, only looked at
      {4, 2, false, 2},
      {4, 5, false, 1},  // what is left of it
      {4, 1, false, 0},  // used up
      {6, 1, false, 0},  // no such reward
  };
  for (const auto& c : cases)
    EXPECT_EQ(services.TakeRegionReward(hero, c.kind, c.count, c.testOnly), c.granted)
        << "kind " << c.kind << " count " << c.count << (c.testOnly ? " test-only" : "");
  // The refusal is itself a name hash, so a caller has to compare with it and not take every
  // returned value for an item.
  EXPECT_EQ(services.TakeRegionItem(hero, false), NameHash(RegionManager::kAmmoScope, RegionManager::kNoDrop).Value())
      << "a region without ammunition pacing drops nothing";
}

// The region is the one the unit she stands in carries: the second region gives no capped loot.
TEST_F(GameInteractServicesTest, RegionRewardsComeFromTheRegionOfHerUnit) {
  constexpr int32_t kCliffs = 12;
  packer::UnitSource source;
  source.unitId = kCliffs;
  source.regionKey = 0x20;
  const ::test::LowPlacedLayout data(packer::LayOutUnitData(source));
  // Empties the shared unit table, so the unit filled in below is the one that can match.
  ResetStreamUnits();
  StreamUnit& unit = GetStreamUnits()[0];
  unit.unitId = kCliffs;
  unit.state = StreamUnit::kLoaded;
  unit.unitData = data.As<UnitData>(0);
  Instance& hero = world.Add(7);
  // The region is reached in steps: her stream component names unit 12, the loaded unit with that
  // id carries key 0x20, and that key selects the second region record.
  CreateStreamComponent(hero)->currentUnitId = kCliffs;
  InteractServices& services = GetInteractServices();
  EXPECT_EQ(services.TakeRegionReward(hero, 1, 0, false), 0) << "the cliffs' cap";
  // No unit has id 13, so the lookup falls back to region 0, whose cap for kind 1 is 5.
  GetStreamComponent(&hero)->currentUnitId = kCliffs + 1;
  EXPECT_EQ(services.TakeRegionReward(hero, 1, 0, false), 5) << "outside any region: region 0";
  // The unit points into the local layout, so the table is emptied before that data goes out of
  // scope.
  ResetStreamUnits();
}

}  // namespace game_interact_services_test
}  // namespace zyn
