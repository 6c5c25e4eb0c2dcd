// Exit points: the unit's records, the test of one point for an NPC, the search for the
// nearest, the area cache with its layer bound, and level logic's despawn of a group.
#include <gtest/gtest.h>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

constexpr int16_t kExitUnit = 15;
// The area id that the fake navigation reports for every position.
constexpr uint32_t kExitGround = 4;

// Exit 0: enabled at 1000 with two sub-points; 1: enabled and hidden at 400 without any;
// 2: disabled at 100; 3: enabled at 300 for alliance 7 only; 4: enabled at 200 excluding the
// NPC's class 3; 5: enabled at 250 for spawn group 9 only.
class NpcExitPointsTest : public testing::Test {
 public:  // the refusal table's cases change the fixture
  // The unit is loaded first because the registration takes the address of its AI data and of
  // stream slot 6. The NPC's alliance 2, spawn group 1 and class 3 are what exits 3, 5 and 4
  // refuse.
  NpcExitPointsTest() {
    unit.Load(6);
    zyn::RegisterUnitAiData({kExitUnit, &unit.Ai(), &zyn::GetStreamUnits()[6], {}});
    npc = world.Spawn(20, {0, 0, 0, 0});
    npc->alliance = 2;
    npc->spawnGroupId = 1;
    // Counts each area query that reaches navigation, so a cache hit shows as a count that does
    // not rise.
    navigation.areaAt = [this](const zyn::Vector3&) {
      ++lookUps;
      return kExitGround;
    };
    // The cache is shared by the whole process; clearing it here and in the destructor keeps nodes
    // from passing between tests.
    GetExitAreaCache().Clear();
  }
  ~NpcExitPointsTest() override {
    GetExitAreaCache().Clear();
    zyn::ClearLoadedAiData();
  }
  zyn::ExitPoint& Exit(int i) { return unit.Ai().exitPoints.elements.Get()[i]; }
  // Both outputs are optional, with locals standing in for those not asked for. The initial -2 is
  // neither a sub-point index nor the -1 used for the point itself.
  bool Evaluate(int16_t index, float bound, int32_t* sub = nullptr, float* q = nullptr) {
    int32_t s = -2;
    float d = 0.0f;
    const bool ok = EvaluateExitPoint({kExitUnit, index}, *npc, bound, sub != nullptr ? sub : &s, q != nullptr ? q : &d);
    return ok;
  }

  // Members are built in declaration order and destroyed in reverse: the middleware comes first
  // and goes last, and navigation exists before useNavigation refers to it.
  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcWorld world{std::string(kSentryLines) + "npc battle-class 3\n"};
  ::test::AiUnit unit{kExitUnit,
                      "exit 1000 0 0 1 0 0 0x2 0 -1 0\n"
                      "exit-sub 1000 100 0 1 0 0 0\n"
                      "exit-sub 1000 -100 0 1 0 0 55\n"
                      "exit 400 0 0 1 0 0 0x6 0 -1 12\n"
                      "exit 100 0 0 1 0 0 0 0 -1 0\n"
                      "exit 300 0 0 1 0 0 0x2 7 -1 0\n"
                      "exit 200 0 0 1 0 0 0x2 0 -1 0 5 3\n"
                      "exit 250 0 0 1 0 0 0x2 0 9 0\n"};
  NpcComponent* npc = nullptr;
  int lookUps = 0;
};

// Checks the loaded records against the text lines of the fixture, so that a failure in the later
// tests can be told apart from a wrongly read unit.
TEST_F(NpcExitPointsTest, TheUnitCarriesItsExitPointsWithSubPointsAndExclusions) {
  EXPECT_EQ(unit.Check(), "");
  ASSERT_EQ(unit.Ai().exitPoints.count, 6u);
  EXPECT_EQ(Exit(0).subPointCount, 2u);
  EXPECT_EQ(Exit(0).subPoints.Get()[1].exitCommand, 55);
  EXPECT_EQ(Exit(1).flags, zyn::ExitPoint::kEnabled | zyn::ExitPoint::kHidden);
  EXPECT_EQ(Exit(1).exitCommand, 12);
  ASSERT_EQ(Exit(4).excludedCount, 2u);
  EXPECT_EQ(Exit(4).excluded.Get()[1], 3);
  EXPECT_EQ(Exit(5).spawnGroup, 9);
  EXPECT_EQ(ResolveExitPoint({kExitUnit, 6}), nullptr) << "past the unit's exit points";
  // Unit 3 was not registered, so the lookup gives null instead of an exit from another unit.
  EXPECT_EQ(ResolveExitPoint({3, 0}), nullptr) << "a unit not loaded";
}

TEST_F(NpcExitPointsTest, APointServesOnlyThroughItsFiltersAFreeSubPointAndNearGround) {
  int32_t sub = -2;
  float q = 0.0f;
  // A negative bound means no distance limit. Exit 1 is hidden and still serves, so hiding does
  // not count as disabling.
  ASSERT_TRUE(Evaluate(1, -1.0f, &sub, &q));
  EXPECT_EQ(sub, -1) << "a point without sub-points uses its own position";
  EXPECT_FLOAT_EQ(q, 400.0f * 400.0f);
  ASSERT_TRUE(Evaluate(0, -1.0f, &sub, &q));
  EXPECT_TRUE(sub == 0 || sub == 1);
  // The result is a squared distance. The sub-points lie at y 100 and -100, so both give 1,010,000
  // and the check holds whichever was picked.
  EXPECT_FLOAT_EQ(q, 1000.0f * 1000.0f + 100.0f * 100.0f) << "the sub-point's position";
  EXPECT_FALSE(Evaluate(2, -1.0f)) << "disabled";
  EXPECT_FALSE(Evaluate(3, -1.0f)) << "another alliance's";
  EXPECT_FALSE(Evaluate(4, -1.0f)) << "it excludes the NPC's class";
  EXPECT_FALSE(Evaluate(5, -1.0f)) << "another spawn group's";
  // The bound is squared as well and is strict: exactly 160000 refuses the point, and one more
  // lets it through.
  EXPECT_FALSE(Evaluate(1, 400.0f * 400.0f)) << "not nearer than the bound";
  EXPECT_TRUE(Evaluate(1, 400.0f * 400.0f + 1.0f));

  const uint32_t now = NpcNow();
  // A sub-point is busy while its time lies ahead of the NPC clock, so with the first one blocked
  // the choice has to be the second.
  Exit(0).subPoints.Get()[0].busyUntil = now + 5000;
  ASSERT_TRUE(Evaluate(0, -1.0f, &sub));
  EXPECT_EQ(sub, 1) << "the free one";
  Exit(0).subPoints.Get()[1].busyUntil = now + 5000;
  EXPECT_FALSE(Evaluate(0, -1.0f)) << "every sub-point busy";

  // Moves the nearest navigable point 100 to the side of any query, so an exit that passed all
  // other tests now fails on ground alone.
  navigation.closestPoint = [](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y + 100.0f, p.z, 0.0f}; };
  EXPECT_FALSE(Evaluate(1, -1.0f)) << "100 from navigable ground";
}

TEST_F(NpcExitPointsTest, TheSearchTakesTheNearestServingPointAndANamedPointAtOnce) {
  NpcExitBlock exit;
  int32_t sub = -2;
  // Exits 2 to 5 are all nearer than 400 but refuse this NPC, which leaves exit 1 ahead of exit 0
  // at about 1005.
  ASSERT_TRUE(FindExitPoint(exit, &sub, *npc, 45000.0f, true));
  EXPECT_EQ(exit.exitPoint.index, 1) << "the nearest that serves";
  EXPECT_EQ(sub, -1);
  exit = NpcExitBlock{};
  // The range given to the search is a plain distance, not squared: 400 is beyond 300.
  EXPECT_FALSE(FindExitPoint(exit, &sub, *npc, 300.0f, false)) << "none within 300";

  // An exit block that already names a point skips the search: exit 0 is about 1005 away and taken
  // despite a range of 10 and both sub-points being busy.
  exit.exitPoint = {kExitUnit, 0};
  Exit(0).subPoints.Get()[0].busyUntil = NpcNow() + 5000;
  Exit(0).subPoints.Get()[1].busyUntil = NpcNow() + 5000;
  ASSERT_TRUE(FindExitPoint(exit, &sub, *npc, 10.0f, false)) << "a named point is taken as it is";
  EXPECT_TRUE(sub == 0 || sub == 1) << "a random sub-point when none is free";

  world.data.Data().exitSearchLimit = 1;
  exit = NpcExitBlock{};
  // With exit 1 switched off, exit 0 is the one point left that can serve this NPC.
  Exit(1).flags = 0;
  int found = 0;
  for (int i = 0; i < 20; ++i) {
    // A successful search leaves its point in the block, and the next call would take it as a
    // named point, so each round starts from an empty one.
    exit = NpcExitBlock{};
    found += FindExitPoint(exit, &sub, *npc, 45000.0f, false) ? 1 : 0;
  }
  // The start is random, so the test asks just that some of the 20 rounds fail; a search that went
  // on past the first refusal would succeed in all of them.
  EXPECT_LT(found, 20) << "one failed candidate ends the search: only a start at point 0 finds it";
  world.data.Data().exitSearchLimit = 0;
}

TEST_F(NpcExitPointsTest, TheAreaCacheKeepsSlotsWithinItsNodeAndLooksHigherLayersUpEachTime) {
  ExitAreaCache& cache = GetExitAreaCache();
  const zyn::Vector3 at = {400, 0, 0, 0};
  // Each layer has five sub-slots, so layer 6 with sub-slot 4 is slot 6 * 5 + 4 = 34. The second
  // call must be answered from the cache.
  EXPECT_TRUE(cache.GetArea({kExitUnit, 1}, 6, 6, 4, at).IsValid());
  EXPECT_TRUE(cache.GetArea({kExitUnit, 1}, 6, 6, 4, at).IsValid());
  EXPECT_EQ(lookUps, 1) << "layer 6, sub-slot 4 is slot 34, the node's last";
  EXPECT_EQ(cache.NodeCount(), 1u);
  // Layer 7 would begin at slot 35 and layer 31 at 155, both beyond the last slot, 34. Such layers
  // still get a valid area, but nothing is stored.
  for (const uint32_t layer : {7u, 31u}) {
    lookUps = 0;
    EXPECT_TRUE(cache.GetArea({kExitUnit, 1}, layer, layer, 0, at).IsValid());
    EXPECT_TRUE(cache.GetArea({kExitUnit, 1}, layer, layer, 0, at).IsValid());
    EXPECT_EQ(lookUps, 2) << "layer " << layer << " lies past the node: looked up each time";
  }
  lookUps = 0;
  // In layer 0, sub-slot 5 would fall on slot 5, which belongs to layer 1's sub-slot 0, so storing
  // it would mix two layers.
  cache.GetArea({kExitUnit, 0}, 0, 0, 5, at);
  cache.GetArea({kExitUnit, 0}, 0, 0, 5, at);
  EXPECT_EQ(lookUps, 2) << "sub-slots from 5 up are not cached";
  // The uncached look-ups for exit 0 created no node; the one left belongs to exit 1.
  EXPECT_EQ(cache.NodeCount(), 1u);

  *unit.slot = zyn::StreamUnit{};  // the unit streams out
  // The sweep removes the nodes its predicate reports stale, so the stream slot has to be emptied
  // before this call.
  cache.EraseNodes(&IsExitAreaNodeStale);
  EXPECT_EQ(cache.NodeCount(), 0u) << "the unit is gone: its nodes go at the sweep";
}

TEST_F(NpcExitPointsTest, DespawningAGroupGivesEachNpcAServingPointAndAsksItToLeave) {
  BattleConductor& conductor = BattleConductor::Get();
  // The second NPC stands at the same place but in group 4, so the group alone separates the two.
  NpcComponent* other = world.Spawn(21, {0, 0, 0, 0});
  other->spawnGroupId = 4;
  ASSERT_EQ(conductor.GetNumIndividuals(), 2u) << "NPCs are listed at birth";
  // The disabled point comes first, so taking the first entry unchecked would give index 2 instead
  // of 1.
  const int16_t points[][2] = {{kExitUnit, 2}, {kExitUnit, 1}};
  EXPECT_EQ(conductor.DespawnNpcs(1, 2, points), 1u);
  EXPECT_TRUE(npc->despawnRequested);
  EXPECT_FALSE(npc->despawnWaits) << "walking out, not in place";
  EXPECT_EQ(npc->assignedExitIndex, 1) << "the disabled point 2 does not serve";
  EXPECT_FALSE(other->despawnRequested) << "another group";
  // A group of -1 matches both NPCs, and the one already asked to leave is counted again.
  EXPECT_EQ(conductor.DespawnNpcs(-1, 0, nullptr), 2u) << "any group, no points";
  EXPECT_TRUE(other->despawnRequested);
  // Without points to choose from, the request is still made and the assigned index is -1.
  EXPECT_EQ(other->assignedExitIndex, -1);
}

}  // namespace
}  // namespace test
