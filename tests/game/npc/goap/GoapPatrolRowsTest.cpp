// The patrol goal checks: following the NPC's waypoint set, and following it on from a
// low-level stop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/NpcSquads.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/QuietSquads.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace test {
namespace {

/// Squads that go into their fight when the test says so.
class EngagingSquads final : public QuietSquads {
 public:
  // Lets a plain instance from the world pass as a squad.
  bool CarriesSquad(const zyn::Instance&) override { return true; }
  bool TryEngage(zyn::Instance&, zyn::Instance*) override { return engages; }
  bool engages = false;
};

/// An NPC with a mover that follows set 0 of unit 12 from its point 1, walking it with the
/// speed value 4 and looping.
class GoapPatrolRowsTest : public ::testing::Test {
 protected:
  // The unit is loaded before it is registered, because the registry entry takes the addresses of
  // its data and of stream unit 3. After that the set handle {12, 0} can be resolved.
  void SetUp() override {
    ASSERT_NE(npc, nullptr);
    controller.npc = npc;
    agent->SetOwner(&controller);
    unit.Load(3);
    zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    npc->locomotion.mover = std::make_unique<FakeMover>();
    npc->markers.waypointSet = {12, 0};
    npc->markers.waypointIndex = 1;
    npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints | NpcMarkerRefs::kLoopWaypoints;
    npc->markers.waypointSpeed = 4.0f;
  }
  // The registry refers to data owned by this fixture's unit, so it is emptied before the unit is
  // destroyed.
  void TearDown() override { zyn::ClearLoadedAiData(); }
  bool Check(int32_t kind) { return GOAP::GoalCheckTable[kind].check(*agent, goal); }
  zyn::WaypointSet& Set() { return unit.Ai().waypointSets.elements.Get()[0]; }
  // Point 1 of set 0 is the NPC's current point. The reference goes into the loaded data, so a
  // change made through it is seen by the next check.
  zyn::WaypointPoint& Point() { return Set().points.Get()[1]; }

  NpcWorld world{""};
  EngagingSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams goal{};
  AiUnit unit{12, "waypoints 0 0 0 0 100 0 0 200 0 0\n"};
};

TEST_F(GoapPatrolRowsTest, ThePatrolGoalNamesTheSetPointArrivalAndRun) {
  ASSERT_TRUE(Check(GOAP::kGoalFollowPatrol));
  const GOAP::WaypointRequirement& filled = GOAP::WaypointRequirementOf(goal);
  EXPECT_EQ(filled.waypointUnit, 12);
  EXPECT_EQ(filled.waypointSet, 0);
  EXPECT_EQ(filled.waypointIndex, 1);
  // The arrival kind is taken from the NPC's waypoint speed value of 4.
  EXPECT_EQ(filled.arrivalKind, 4);
  EXPECT_EQ(filled.run, 1);
  EXPECT_EQ(filled.assignSet, 0);
  // Dropping the loop flag while still following turns run from 1 to 0, so the run field comes
  // from that flag.
  npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints;
  ASSERT_TRUE(Check(GOAP::kGoalFollowPatrol));
  EXPECT_EQ(filled.run, 0);

  zyn::Instance& squad = world.AddInstance(40, {0, 0, 0, 0});
  npc->squadHandle = squad.handle;
  squads.engages = true;
  // The point has no mode override yet. With mode 2 the same engaging squad stops the patrol, as a
  // case below shows.
  EXPECT_TRUE(Check(GOAP::kGoalFollowPatrol)) << "a calm point ignores the squad's fight";
  // Each case breaks one condition, expects a refusal, mends it and expects the goal again. The
  // order matters: the first mode 2 case mends by calming the squad and leaves the point's mode at
  // 2, which the last case relies on.
  const struct {
    const char* why;
    std::function<void()> spoil;
    std::function<void()> mend;
  } cases[] = {
      {"no mover", [&] { npc->locomotion.mover.reset(); }, [&] { npc->locomotion.mover = std::make_unique<FakeMover>(); }},
      {"to be re-anchored", [&] { npc->reanchorMover = true; }, [&] { npc->reanchorMover = false; }},
      {"a set that does not resolve", [&] { npc->markers.waypointSet = {12, 9}; }, [&] { npc->markers.waypointSet = {12, 0}; }},
      {"not following", [&] { npc->markers.waypointFlags = 0; },
       [&] { npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints; }},
      {"no current point", [&] { npc->markers.waypointIndex = -1; }, [&] { npc->markers.waypointIndex = 1; }},
      {"a point of mode 2 while the squad goes into its fight", [&] { Point().modeOverride = 2; },
       [&] { squads.engages = false; }},
      {"a point of mode 2 for an NPC that is not carefree", [&] { npc->threat.enabled = 1; },
       [&] { npc->threat.enabled = 0; }},
  };
  for (const auto& c : cases) {
    c.spoil();
    EXPECT_FALSE(Check(GOAP::kGoalFollowPatrol)) << c.why;
    c.mend();
    // The goal must come back after mending, which shows that these refusals leave the NPC's
    // waypoint set in place.
    EXPECT_TRUE(Check(GOAP::kGoalFollowPatrol)) << "after " << c.why;
  }
}

TEST_F(GoapPatrolRowsTest, ASetThatBarsHighAlertIsDroppedForAnNpcOnHighAlert) {
  Set().flags |= zyn::WaypointSet::kNotInModeOne;
  ASSERT_TRUE(Check(GOAP::kGoalFollowPatrol)) << "calm";
  npc->highAlert = true;
  // Empties the block filled by the calm check, so that a unit of 0 afterwards proves the refusal
  // wrote nothing.
  goal = {};
  EXPECT_FALSE(Check(GOAP::kGoalFollowPatrol));
  // This refusal changes the NPC: the set handle no longer resolves and the index becomes -1.
  // Lowering the alert alone would therefore not bring the patrol back.
  EXPECT_EQ(zyn::ResolveWaypointSet(npc->markers.waypointSet), nullptr) << "the set is dropped";
  EXPECT_EQ(npc->markers.waypointIndex, -1);
  EXPECT_EQ(GOAP::WaypointRequirementOf(goal).waypointUnit, 0) << "a refusal fills nothing";
}

TEST_F(GoapPatrolRowsTest, TheStopRowFollowsOnlyFromALowLevelPoint) {
  // One above the highest low level bars the stop row but not the ordinary patrol row; the highest
  // low level itself is accepted by the stop row.
  Point().level = zyn::WaypointPoint::kHighestLowLevel + 1;
  EXPECT_TRUE(Check(GOAP::kGoalFollowPatrol));
  EXPECT_FALSE(Check(GOAP::kGoalFollowPatrolAtStop)) << "a high point";
  Point().level = zyn::WaypointPoint::kHighestLowLevel;
  ASSERT_TRUE(Check(GOAP::kGoalFollowPatrolAtStop));
  EXPECT_EQ(GOAP::WaypointRequirementOf(goal).waypointIndex, 1);
  // The point is still low enough, so this refusal comes from the patrol conditions that the stop
  // row applies as well.
  npc->markers.waypointFlags = 0;
  EXPECT_FALSE(Check(GOAP::kGoalFollowPatrolAtStop)) << "then the patrol rule in full";
}

}  // namespace
}  // namespace test
