// The current game mode's resources: residence, preloading, the rules and menus, release.
#include <gtest/gtest.h>

#include <vector>

#include "game/net/rules/GameRulesManager.h"
#include "game/npc/NpcGameHooks.h"
#include "game/shell/data/GameModeResources.h"
#include "game/shell/data/GlobalBanks.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/ui/map/ObjectiveRecords.h"
#include "tools/packer/archives/BankWriters.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/QuietServices.h"

namespace zyn::test {
namespace {

// Keeps what the game flow hands the rules manager.
class KeptRules : public ::test::QuietGameRulesManager {
 public:
  // PrepareGameModeRules is expected to raise this counter and currentApplied by one each.
  // Separate counters show which of the two calls was dropped or repeated.
  void Reset() override { ++refreshCount; }
  void ApplyCurrentRules() override { ++currentApplied; }
  void HoldMapResource(uint16_t objectId) override { heldMapResource = objectId; }
  void ApplyRulesIfChanged() override { ++applied; }

  int currentApplied = 0;
  uint16_t heldMapResource = 0;
  uint32_t applied = 0;  ///< the rules' applications as resources became resident
  int refreshCount = 0;
};

using ::test::ObjectOf;

// The ids have gaps because the primary's sub-objective takes the next id, kRulesPrimary + 1,
// which is 41. The tests find the built objectives by these ids.
constexpr uint32_t kRulesPrimary = 40, kRulesChallenge = 50, kRulesTutorial = 60;

// Mode 5: map den (resource 20), rules with main resource 30 and resources 21 and 22.
class GameModeResourcesTest : public ObjectTest {
 protected:
  GameModeResourcesTest() {
    // The first number is the count of entries, then each line pairs an id with a name. The names
    // must match those given to AddObject below, since objects are found through this list.
    AddObjectList("5\n7,GlobalGameFlow\n9,den\n20,den_props\n21,rule_a\n22,rule_b\n");
    ReadObjectList();
    packer::GameFlowSource flow;
    packer::GameModeSource mode;
    mode.mode = 5;
    packer::MapSource map;
    map.unitId = 9;
    map.resourceId = 20;
    mode.maps.push_back(map);
    mode.hasRules = true;
    mode.mainResourceId = 30;
    mode.resourceIds = {21, 22};
    ::test::ObjectiveRecord primary(kPrimaryObjective, kRulesPrimary);
    primary.AddSubObjective(::test::ObjectiveRecord(kSubObjective, kRulesPrimary + 1).AutoStart());
    mode.primaryObjectives = {primary.Bytes()};
    mode.challengeObjectives = {::test::ObjectiveRecord(kCountedObjective, kRulesChallenge).Bytes()};
    mode.tutorials = {::test::ObjectiveRecord(4, kRulesTutorial, ObjectiveData::kTutorialBytes).Bytes()};
    flow.modes.push_back(mode);
    packer::ObjectContents object = ObjectOf(7);
    packer::WriteGameFlowRecord(flow, &object);
    AddObject("GlobalGameFlow", object);
    for (const auto& [name, id] : {std::pair{"den_props", 20u}, {"rule_a", 21u}, {"rule_b", 22u}})
      AddObject(name, ObjectOf(id));
    // The packed flow has to be added under its name before this call. The mode and map word are
    // selected afterwards and then pick the entry built above.
    LoadGlobalGameFlow();
    SetCurrentGameMode(5);
    // The high byte FF means the base table and the low byte is the position in the mode's map
    // list, so this selects map 0, the den.
    SetSelectedMapWord(0xFF00);
    // The menu manager is not part of the fixture, so a rules resource held from an earlier test
    // would make resource 30 look loaded already.
    GetMenuManager().ReleaseRulesResources();
  }
  ~GameModeResourcesTest() override {
    ReleaseGameModeResources();
    // Objects 21 and 22 go with ReleaseGameModeResources, while 7 and 20 were loaded directly. An
    // object may be held several times, so up to four uses are given back, and the bound keeps the
    // loop finite.
    for (uint32_t id : {7u, 20u})
      for (int use = 0; use < 4 && IsObjectResident(id) != nullptr; ++use) ReleaseResidentObject(IsObjectResident(id));
    ForgetGlobalGameFlow();
  }
  KeptRules& Rules() { return rules_; }

  KeptRules rules_;
  // Declared after rules_, so it is destroyed first and never refers to a dead manager.
  ScopedService<GameRulesManager> useRules_{GameRulesManagerSlot(), rules_};
};

TEST_F(GameModeResourcesTest, PreloadingTheSelectedModeHandsItsResourcesOn) {
  EXPECT_FALSE(AreGameModeResourcesResident(true));
  PreloadSelectedGameMode();
  EXPECT_EQ(Rules().heldMapResource, 20);
  EXPECT_TRUE(GetMenuManager().IsRulesResourceLoaded(30));
  EXPECT_EQ(Rules().applied, 0u);  // requested, not yet resident
  Pump();
  EXPECT_EQ(Rules().applied, 2u) << "once per resource, 21 and 22";
  EXPECT_FALSE(AreGameModeResourcesResident(false));  // the map's own resource is not loaded
  LoadObject(20);
  Pump();
  EXPECT_TRUE(AreGameModeResourcesResident(false));
  GetMenuManager().ReleaseRulesResources();
  EXPECT_FALSE(AreGameModeResourcesResident(false));
  // The same state answers differently for the two arguments: with true, the missing menu resource
  // 30 is left out of the check and only the objects count.
  EXPECT_TRUE(AreGameModeResourcesResident(true));
  EXPECT_TRUE(NpcGameFlowSenseTableRegistered());

  PreloadGameModeResources(true);  // resident already: applied again at once
  // Two applications from the first preload plus one each for 21 and 22 makes four.
  EXPECT_EQ(Rules().applied, 4u);
  PreloadGameModeResources(false);  // synchronous: resident ones are not applied again
  EXPECT_EQ(Rules().applied, 4u);

  PrepareGameModeRules();
  EXPECT_EQ(Rules().refreshCount, 1);
  EXPECT_EQ(Rules().currentApplied, 1);

  ReleaseGameModeResources();
  EXPECT_EQ(FindObjectRecord(21), nullptr);
  EXPECT_EQ(FindObjectRecord(22), nullptr);
  EXPECT_FALSE(GetMenuManager().IsRulesResourceLoaded(30));
}

TEST_F(GameModeResourcesTest, TheRulesBuildTheModesObjectivesOnceUntilTheyAreReleased) {
  MissionObjectiveManagerImpl objectives;
  ScopedService<MissionObjectiveManager> use(MissionObjectiveManagerSlot(), objectives);
  PrepareGameModeRules();
  EXPECT_EQ(objectives.ObjectiveCount(), 4u) << "the primary, its sub-objective, the challenge, the tutorial";
  ASSERT_NE(objectives.Find(kRulesPrimary), nullptr);
  EXPECT_EQ(objectives.Find(kRulesPrimary)->GetSubObjective(0), objectives.Find(kRulesPrimary + 1));
  EXPECT_NE(dynamic_cast<MissionTutorial*>(objectives.Find(kRulesTutorial)), nullptr);
  // The count serves as a marker. A rebuilt objective would start at 0 again, so still reading 2
  // after the next call proves that the object was kept.
  objectives.Find(kRulesChallenge)->count = 2;
  PrepareGameModeRules();  // a level load: the objectives stay as they are
  EXPECT_EQ(objectives.Find(kRulesChallenge)->count, 2);
  objectives.Release();
  PrepareGameModeRules();
  EXPECT_EQ(objectives.Find(kRulesChallenge)->count, 0);
}

TEST_F(GameModeResourcesTest, ASynchronousPreloadWaitsForItsResources) {
  // There is no Pump here, so the data must be there when the call returns.
  PreloadGameModeResources(false);
  EXPECT_NE(GetLoadedObjectData(21), nullptr);
  EXPECT_NE(GetLoadedObjectData(22), nullptr);
  EXPECT_EQ(Rules().applied, 2u);
}

TEST_F(GameModeResourcesTest, WithoutAnEntryEverythingCountsAsResident) {
  // The flow holds mode 5 only, so mode 6 finds no entry.
  SetCurrentGameMode(6);
  EXPECT_TRUE(AreGameModeResourcesResident(false));
  PreloadSelectedGameMode();
  PrepareGameModeRules();
  EXPECT_EQ(Rules().heldMapResource, 0);
  EXPECT_EQ(Rules().currentApplied, 0) << "no rules without an entry";
  // Either nothing was read or the last read was the flow itself, which shows that the preload
  // asked for no further object.
  EXPECT_TRUE(files.reads.empty() || files.reads.back().find("GlobalGameFlow") != std::string::npos);
}

}  // namespace
}  // namespace zyn::test
