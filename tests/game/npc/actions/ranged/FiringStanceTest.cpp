// The firing stance: whether one may be chosen, which entry of the stance table and which of
// its four offsets, rated with the firing-spot test and drawn by the weights of the target's
// distance band; the tables are checked with the rest of the NPC data.
#include "game/npc/actions/ranged/FiringStance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"

namespace test {
namespace {

// Fire mode with stances; offsets 0 and 1 step out to the sides, 2 towards the target, 3 back,
// each 100 from where the NPC stands.
constexpr const char* kStanceOffsets = "npc-firing-stance 1 100 0 0 -100 0 0 0 -100 0 0 100 0\n";
const std::string kStanceLines = std::string("npc flag-word 16777218\nnpc min-range 300\nnpc max-range 2000\n") +
                                 "npc facing-tolerance 50\n" + kStanceOffsets;

class FiringStanceTest : public NpcMoverFixture {
 protected:
  explicit FiringStanceTest(const std::string& bands = "npc-stance-band 0 0 5000 25 25 25 25\n")
      : NpcMoverFixture(kStanceLines + bands) {}
  void SetUp() override {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    NpcMoverFixture::SetUp();
    GiveMover();
    Upright(*npc->instance);
    nav.nearestNavigable = [](const zyn::Vector3& p) { return p; };
    // Every cast stops 50 short of its end: the spot itself is where the NPC would stand.
    nav.probe = {};
    nav.probe.blocked = true;
    nav.probe.distance = 150.0f;
    target = &world->AddInstance(20, {1000, 0, 0, 0});
    Upright(*target);
    npc->attackTarget = target->handle;
  }
  void TearDown() override {
    NpcMoverFixture::TearDown();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  /// The stances of `draws` picks.
  std::multiset<int32_t> Picks(int draws, int32_t mode = kStanceWhileAiming) {
    std::multiset<int32_t> out;
    for (int i = 0; i < draws; ++i) out.insert(PickFiringStance(*npc, target->position, mode));
    return out;
  }
  int32_t StoredStance() const { return zyn::VariableRef(npc->instance->handle, "npc_ranged_attack_direction").GetInt(); }

  StepLog log;
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  zyn::Instance* target = nullptr;
};

TEST_F(FiringStanceTest, ClearingStoresNoStanceAndHandsItToTheMasterCopy) {
  network.masters = true;
  EXPECT_EQ(npc->ChooseFiringStance(kStanceClear), 0);
  EXPECT_EQ(StoredStance(), 0);
  EXPECT_EQ(network.sharedStances, (std::vector<int32_t>{0}));
  network.masters = false;
  npc->ChooseFiringStance(kStanceWhileAiming);
  EXPECT_EQ(network.sharedStances.size(), 1u) << "a copy that is not the master keeps the replicated value";
}

TEST_F(FiringStanceTest, AStanceIsChosenOnlyWhileTheTargetIsWellInsideTheFacingTolerance) {
  struct Case {
    float degrees;
    bool chosen;
  } cases[] = {{0.0f, true}, {39.0f, true}, {41.0f, false}};  // 0.8 x 50 degrees
  for (const Case& c : cases) {
    const float radians = c.degrees * 0.017453292f;
    target->position = {1000.0f * std::cos(radians), 1000.0f * std::sin(radians), 0, 0};
    EXPECT_EQ(npc->ChooseFiringStance(kStanceWhileAiming) != 0, c.chosen) << c.degrees;
    EXPECT_EQ(StoredStance() != 0, c.chosen);
  }
  target->position = {1000, 0, 0, 0};
  npc->coverCheckActive = true;
  EXPECT_EQ(npc->ChooseFiringStance(kStanceWhileAiming), 0) << "no stances while its cover is checked";
}

TEST_F(FiringStanceTest, AStepTowardsTheTargetThatEndsInsideTheNearestRangeIsNeverTaken) {
  target->position = {350, 0, 0, 0};  // offset 2 would end 250 from it, inside 300
  const std::multiset<int32_t> picks = Picks(60);
  EXPECT_EQ(picks.count(3), 0u);
  EXPECT_EQ(picks.count(0), 0u) << "the band's weights cover every usable offset";
  EXPECT_GT(picks.count(1) + picks.count(2) + picks.count(4), 0u);
}

TEST_F(FiringStanceTest, ACharacterOnASpotRulesThatOffsetOut) {
  NpcComponent* mate = world->Spawn(30, {0, 100, 0, 0});  // where offset 0 steps to
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(Picks(60).count(1), 0u);
}

class SingleBandStanceTest : public FiringStanceTest {
 protected:
  SingleBandStanceTest() : FiringStanceTest("npc-stance-band 0 0 5000 0 0 100 0\n") {}
};

TEST_F(SingleBandStanceTest, ASuppressedNpcGivesTheStepTowardsTheTargetNoMoreThanOneTwentieth) {
  EXPECT_EQ(Picks(20), (std::multiset<int32_t>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}))
      << "the only weighted offset, with all the weight";
  npc->suppressed = true;
  const std::multiset<int32_t> picks = Picks(200);
  EXPECT_GT(picks.count(0), 150u) << "a draw past 0.05 gives no stance";
  EXPECT_EQ(picks.count(0) + picks.count(3), 200u);
}

class ShortBandStanceTest : public FiringStanceTest {
 protected:
  // The assault band is not the NPC's: the second band holds.
  ShortBandStanceTest() : FiringStanceTest("npc-stance-band 1 0 5000 0 100 0 0\nnpc-stance-band 0 0 5000 30 0 0 0\n") {}
};

TEST_F(ShortBandStanceTest, WeightsSummingBelowOneLeaveTheRestOfTheDrawsWithoutAStance) {
  const std::multiset<int32_t> picks = Picks(200);
  EXPECT_GT(picks.count(1), 20u);
  EXPECT_GT(picks.count(0), 80u);
  EXPECT_EQ(picks.count(1) + picks.count(0), 200u);
  npc->assaultMode = true;
  EXPECT_EQ(Picks(10), (std::multiset<int32_t>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2})) << "the assault band";
}

class GroupedStanceTest : public FiringStanceTest {
 protected:
  // A second entry in group 1, and the group drawn at random (ranged flag bit 29).
  GroupedStanceTest()
      : FiringStanceTest("npc-stance-band 0 0 5000 100 0 0 0\nnpc-firing-stance 3 100 0 0 -100 0 0 0 -100 0 0 100 0\n"
                         "npc flag-word 553648130\n") {}
  void SetCurrent(int32_t stance) { zyn::VariableRef(npc->instance->handle, "npc_ranged_attack_direction").SetInt(stance); }
};

TEST_F(GroupedStanceTest, AfterAStanceOfTheSecondGroupTheNextComesFromTheFirst) {
  SetCurrent(5);  // entry 1, of group 1
  EXPECT_EQ(Picks(20), (std::multiset<int32_t>(std::initializer_list<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                                              1, 1, 1, 1, 1, 1, 1})));
  SetCurrent(1);  // entry 0: the group is drawn
  const std::multiset<int32_t> picks = Picks(40);
  EXPECT_GT(picks.count(1), 0u);
  EXPECT_GT(picks.count(5), 0u) << "entry 1's first offset";
  EXPECT_EQ(picks.count(1) + picks.count(5), 40u);
}

TEST(FiringStanceDataTest, StanceTablesOutsideTheSectionAreRefused) {
  const PackedNpcData packed(kStanceLines + "npc-stance-band 0 0 5000 25 25 25 25\n");
  const char* why = "";
  ASSERT_TRUE(CheckNpcData(&packed.Data(), packed.Section(), packed.Size(), &why)) << why;
  ASSERT_EQ(packed.Data().stanceCount, 1u);
  EXPECT_EQ(packed.Data().stanceTable.Get()->offsets[3][1], 100.0f);
  packed.Data().stanceCount = 1000;
  EXPECT_FALSE(CheckNpcData(&packed.Data(), packed.Section(), packed.Size(), &why));
  EXPECT_STREQ(why, "NPC data: the firing stance table lies outside the section");
  packed.Data().stanceCount = 1;
  packed.Data().stanceBandCount = 1000;
  EXPECT_FALSE(CheckNpcData(&packed.Data(), packed.Section(), packed.Size(), &why));
}

}  // namespace
}  // namespace test
