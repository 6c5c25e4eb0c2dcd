// Where the squad goes: its destination by approach mode, formation at a hold point, squad cover
// only far from the target, and its route along a waypoint set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadTactics.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using namespace squad_settings;

// A looping route of three points and a walk-once one far off; a hold point. Members take a new
// goal only beyond their goal range (150), so places lie farther apart than that.
constexpr const char* kSquadYard =
    "waypoints 0 1000 0 0 2000 0 0 3000 0 0\n"
    "waypoints 1 9000 0 0 9500 0 0\n"
    "squad-marker 500 500 0 150 4 0 6 20 100\n";

struct HeapPlacement {
  HeapPlacement() : record(static_cast<SquadDataRecord*>(zyn::GameHeap().Alloc(sizeof(SquadDataRecord), zyn::kMemMisc))) {
    std::memset(record, 0, sizeof *record);
    record->kind = kSquadDataRecordKind;
    record->waypointSet = 0;
    record->introId = 321;
    record->playerFlags = SquadDataRecord::kSparesPlayers;
    record->walkFlags = SquadDataRecord::kWalksInOrder;
  }
  ~HeapPlacement() { zyn::GameHeap().Free(record); }
  HeapPlacement(const HeapPlacement&) = delete;
  HeapPlacement& operator=(const HeapPlacement&) = delete;
  SquadDataRecord* record;
};

class SquadDestinationsTest : public ::testing::Test {
 protected:
  SquadDestinationsTest() {
    fixture.block.SetFloat(kDestinationTolerance, 400.0f);
    fixture.block.SetFloat(kBaseAttackRange, 200.0f);
    fixture.block.SetFloat(kNodeSearchRadius, 1500.0f);
    fixture.block.SetFloat(kFlankDistanceMin, 50.0f);
    fixture.block.SetFloat(kFlankDistanceMax, 5000.0f);
    fixture.block.SetFloat(kHoldSearchRadius, 1000.0f);
    squad = &fixture.MakeSquad();
    unit.Load(3);
    zyn::CreateStreamComponent(*fixture.object)->currentUnitId = 12;
  }
  NpcComponent& AddMember(uint32_t id, float x) {
    NpcComponent& npc = *GetInstanceNpcComponent(fixture.Npc(id, x, 0.0f));
    squad->AddMember(npc.instance, false);
    return npc;
  }
  zyn::Vector3 Node(int32_t set, int32_t i) { return zyn::WaypointSetPoint(*zyn::GetUnitWaypointSet(set, 12), i); }
  // Aims the squad at a target through the requested destination.
  zyn::Instance& Target(float x) {
    zyn::Instance& target = fixture.world.AddInstance(960, {x, 0.0f, 0.0f, 0.0f});
    squad->target = target.handle;
    return target;
  }

  test::SquadFixture fixture;
  ::test::AiUnit unit{12, kSquadYard};
  test::SquadRecorders recorders;
  Squad* squad = nullptr;
};

TEST_F(SquadDestinationsTest, AtAHoldPointThreeOrMoreTakeFormationPlacesAndTwoOrFewerGoToThePoint) {
  NpcComponent& a = AddMember(10, 0.0f);
  NpcComponent& b = AddMember(11, 0.0f);
  fixture.block.SetByte(kLeaderElection, 1);
  squad->ElectLeader();
  ASSERT_GE(squad->leader, 0);
  ASSERT_EQ(squad->TakeHoldPoint({{12, 0}, 0}), kHoldPointTaken);
  const zyn::Vector3 post = {500.0f, 500.0f, 0.0f, 0.0f};
  squad->MoveTo(post);
  EXPECT_EQ(a.goalPoint.x, 500.0f) << "two members: both to the point itself, not to their leader";
  EXPECT_EQ(b.goalPoint.y, 500.0f);
  EXPECT_EQ(squad->homePoint.x, 500.0f);

  NpcComponent& c = AddMember(12, 0.0f);
  squad->MoveTo({800.0f, 500.0f, 0.0f, 0.0f});
  int atThePoint = 0;
  for (const NpcComponent* npc : {&a, &b, &c}) atThePoint += npc->goalPoint.x == 800.0f && npc->goalPoint.y == 500.0f;
  EXPECT_EQ(atThePoint, 0) << "three members spread around it";
  EXPECT_FALSE(squad->maneuvering);
}

TEST_F(SquadDestinationsTest, TheRequestedDestinationFollowsTheApproachMode) {
  NpcComponent& a = AddMember(10, 0.0f);
  AddMember(11, 0.0f);
  zyn::Instance& target = Target(300.0f);
  recorders.tactics.surround = {700.0f, 100.0f, 0.0f, 0.0f};
  squad->approachMode = 2;
  squad->RequestDestination(target.position);
  EXPECT_TRUE(squad->destinationPending);
  EXPECT_TRUE(squad->maneuvering);
  EXPECT_EQ(a.goalPoint.x, 700.0f) << "the surround position";
  squad->RequestDestination(target.position);
  EXPECT_EQ(recorders.tactics.barks, (std::vector<uint32_t>{kSquadBarkManeuver})) << "bark once, as it starts";

  squad->approachMode = 1;
  squad->surroundAngle = 0.0f;
  squad->surroundDistance = 250.0f;
  squad->targetSeenAt = fixture.world.clock.now;
  squad->RequestDestination(target.position);
  EXPECT_NEAR(a.goalPoint.x, 550.0f, 1e-3f) << "near the target: its flank";
  recorders.tactics.targetProtected = true;
  fixture.block.SetFloat(kProtectedRangeBonus, 1000.0f);
  squad->RequestDestination(target.position);
  EXPECT_NEAR(a.goalPoint.x, 1550.0f, 1e-3f) << "farther while it is protected";
  fixture.world.clock.now += 10001;
  squad->RequestDestination(target.position);
  EXPECT_EQ(a.goalPoint.x, 300.0f) << "unseen for more than 10 s: straight at it";
  squad->owner->position = {-1000.0f, 0.0f, 0.0f, 0.0f};
  squad->RequestDestination(target.position);
  EXPECT_FALSE(squad->maneuvering) << "far from the point it goes there as it is";

  recorders.tactics.mayFight = false;
  squad->approachMode = 2;
  squad->owner->position = {0.0f, 0.0f, 0.0f, 0.0f};
  squad->RequestDestination(target.position);
  EXPECT_NE(a.goalPoint.x, 700.0f) << "a target it may not fight is approached as in mode 1";
}

TEST_F(SquadDestinationsTest, AnAssaultLeavesTheMembersAtTheirAssaultPlaces) {
  NpcComponent& a = AddMember(10, 0.0f);
  zyn::Instance& target = Target(400.0f);
  squad->approachMode = 0;
  squad->RequestDestination(target.position);
  EXPECT_EQ(recorders.tactics.assaultReports, 0) << "alone, without the tuning's say-so";
  AddMember(11, 0.0f);
  a.goalPoint = {};
  squad->RequestDestination(target.position);
  EXPECT_EQ(recorders.tactics.assaultReports, 1) << "within 2.5 base ranges";
  EXPECT_EQ(recorders.tactics.assaultPlacements, 1);
  EXPECT_TRUE(squad->maneuvering);
  EXPECT_EQ(a.goalPoint.x, 0.0f) << "the assault placed them: no order over it";
  target.position.x = 600.0f;
  squad->RequestDestination(target.position);
  EXPECT_EQ(recorders.tactics.assaultReports, 1) << "beyond 500";
}

TEST_F(SquadDestinationsTest, SquadCoverIsSoughtOnlyFarFromTheTarget) {
  fixture.block.SetAt(kBlockStart + kAttackFlags, kReserveSquadCover);
  AddMember(10, 0.0f);
  zyn::Instance& target = Target(562000.0f);
  squad->approachMode = 1;
  squad->owner->position = {-1000.0f, 0.0f, 0.0f, 0.0f};
  squad->RequestDestination(target.position);
  EXPECT_FALSE(squad->coverReserved);
  EXPECT_EQ(squad->squadCover.unitId, -1) << "no search within 562500";
}

TEST_F(SquadDestinationsTest, TheRouteIsAssignedWalkedResumedAndReturnedTo) {
  NpcComponent& a = AddMember(10, 0.0f);
  squad->SetWaypointSet({12, 0}, 2, 1);
  EXPECT_EQ(squad->waypointIndex, 1);
  EXPECT_EQ(squad->waypointMode, 2);
  EXPECT_EQ(a.goalPoint.x, Node(0, 1).x);
  squad->Advance();
  EXPECT_EQ(a.goalPoint.x, Node(0, 2).x);
  EXPECT_FALSE(squad->advanceDue);

  squad->RequestDestination({-50.0f, 0.0f, 0.0f, 0.0f});
  squad->ReturnToRoute();
  EXPECT_EQ(a.goalPoint.x, -50.0f) << "the pending destination first";
  squad->ResumeRoute();
  EXPECT_FALSE(squad->destinationPending);
  EXPECT_EQ(a.goalPoint.x, Node(0, 2).x) << "back to the current node";
  squad->ResumeRoute();  // nothing pending: nothing
  ASSERT_EQ(squad->TakeHoldPoint({{12, 0}, 0}), kHoldPointTaken);
  squad->MoveTo({0.0f, 0.0f, 0.0f, 0.0f});
  squad->ReturnToRoute();
  EXPECT_EQ(a.goalPoint.y, 500.0f) << "the hold point before the node";
  squad->Advance();
  EXPECT_TRUE(squad->reservationActive) << "advancing while holding arrives";
}

TEST_F(SquadDestinationsTest, WithoutASetTheNearestIsTakenUnlessTheTuningForbids) {
  AddMember(10, 0.0f);
  squad->owner->position = {2900.0f, 0.0f, 0.0f, 0.0f};
  squad->SetWaypointSet({}, 2, -1);
  EXPECT_EQ(squad->waypointSet.index, 0);
  EXPECT_EQ(squad->waypointIndex, 2) << "the nearest node";
  squad->SetWaypointSet({12, 1}, 2, 7);
  EXPECT_EQ(squad->waypointIndex, 0) << "a start past the points counts as none: the nearest";

  fixture.block.SetByte(kNoNearestNodeSearch, 1);
  squad->SetWaypointSet({}, 2, -1);
  EXPECT_EQ(squad->waypointSet.unitId, -1);
  EXPECT_EQ(squad->waypointIndex, -1);

  zyn::Instance& target = Target(50.0f);
  (void)target;
  ASSERT_EQ(squad->TakeHoldPoint({{12, 0}, 0}), kHoldPointTaken);
  squad->SetWaypointSet({12, 1}, 1, 0);
  EXPECT_EQ(recorders.tactics.disengagements, 1) << "mode 1 disengages";
  EXPECT_EQ(squad->Target(), nullptr);
  EXPECT_FALSE(squad->holdsMarkerReservation) << "the hold point is released";
  EXPECT_EQ(squad->waypointMode, 1);
}

TEST_F(SquadDestinationsTest, ThePlacementIsReadAgainAndTheSquadAdvancesOnceMembersAreInPlace) {
  HeapPlacement placement;
  NpcComponent& a = AddMember(10, 0.0f);
  a.locomotion.mover = std::make_unique<test::FakeMover>();  // the step keeps members with movers only
  squad->AttachData(*placement.record, 12);
  squad->introId = 0;
  squad->sparesPlayers = false;
  placement.record->flags = SquadDataRecord::kNoHoldPoints;
  squad->ResetFromPlacement();
  EXPECT_EQ(squad->introId, 321);
  EXPECT_TRUE(squad->sparesPlayers);
  EXPECT_EQ(squad->waypointIndex, 0);
  EXPECT_EQ(a.goalPoint.x, Node(0, 0).x);

  fixture.block.SetFloat(kAdvanceShareBeforeLast, 100.0f);
  squad->Update(0.1f);
  EXPECT_EQ(squad->waypointIndex, 0) << "its member is not in place yet";
  a.instance->position = a.goalPoint;
  squad->Update(0.1f);
  EXPECT_EQ(squad->waypointIndex, 1) << "in place: on to the next node";
  EXPECT_EQ(a.goalPoint.x, Node(0, 1).x);
}

}  // namespace
