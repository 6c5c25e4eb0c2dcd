// Where the squad goes: its destination by approach mode, formation at a hold point, squad cover
// only far from the target, and its route along a waypoint set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadFamily.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"
#include "tools/packer/objects/SquadObjectSources.h"

namespace {

using namespace squad_settings;

// A looping route of three points and a walk-once one far off; a hold point. Members take a new
// goal only beyond their goal range (150), so places lie farther apart than that.
constexpr const char* kSquadYard =
    "waypoints 0 1000 0 0 2000 0 0 3000 0 0\n"
    "waypoints 1 9000 0 0 9500 0 0\n"
    "squad-marker 500 500 0 150 4 0 6 20 100\n";

// A placement record on the game heap for as long as the object lives. Tests may change its fields
// before the squad reads it again.
struct HeapPlacement {
  HeapPlacement() : record(static_cast<SquadDataRecord*>(zyn::GameHeap().Alloc(sizeof(SquadDataRecord), zyn::kMemMisc))) {
    // The heap gives raw memory, so whatever the lines below and the tests leave unset reads as
    // zero.
    std::memset(record, 0, sizeof *record);
    record->kind = kSquadDataRecordKind;
    record->waypointSet = 0;
    // An arbitrary number that the test looks for in the squad after the record is read.
    record->introId = 321;
    record->playerFlags = SquadDataRecord::kSparesPlayers;
    record->walkFlags = SquadDataRecord::kWalksInOrder;
  }
  ~HeapPlacement() { zyn::GameHeap().Free(record); }
  // The object owns its record; a copy would free the same memory twice.
  HeapPlacement(const HeapPlacement&) = delete;
  HeapPlacement& operator=(const HeapPlacement&) = delete;
  SquadDataRecord* record;
};

// A squad without members in a unit that holds kSquadYard. The navigation fake returns points
// unchanged, so a member's goal can be compared with the exact point the squad worked out. The
// tests watch goalPoint and do not wait for anyone to walk.
class SquadDestinationsTest : public ::testing::Test {
 protected:
  SquadDestinationsTest() {
    fixture.block.SetFloat(kDestinationTolerance, 400.0f);
    // An assault reaches 2.5 base ranges, here 500, which is why the assault test uses targets at
    // 400 and 600.
    fixture.block.SetFloat(kBaseAttackRange, 200.0f);
    fixture.block.SetFloat(kNodeSearchRadius, 1500.0f);
    fixture.block.SetFloat(kFlankDistanceMin, 50.0f);
    fixture.block.SetFloat(kFlankDistanceMax, 5000.0f);
    fixture.block.SetFloat(kHoldSearchRadius, 1000.0f);
    squad = &fixture.MakeSquad();
    unit.Load(3);
    // The squad's object is placed in unit 12, the unit whose waypoint sets and marker were just
    // loaded.
    zyn::CreateStreamComponent(*fixture.object)->currentUnitId = 12;
  }
  // The member starts on the x axis and is added to the squad only; it gets no target and no goal
  // from here.
  NpcComponent& AddMember(uint32_t id, float x) {
    NpcComponent& npc = *GetInstanceNpcComponent(fixture.Npc(id, x, 0.0f));
    squad->AddMember(npc.instance, false);
    return npc;
  }
  // The squad claims the target first with the conductor, so it may engage it.
  void Engage(zyn::Instance& target) { ASSERT_TRUE(BattleConductor::Get().RequestEngagement(squad->owner, &target, true)); }
  // The index found is cast without a check, so the target must already have a record: call Engage
  // first.
  const EngagementRecord& ConductorRecord(zyn::Instance& target) {
    return BattleConductor::Get().RecordAt(static_cast<uint32_t>(BattleConductor::Get().FindRecord(&target)));
  }
  // Reads the point from the loaded unit, so expectations follow the data of kSquadYard instead of
  // repeating its coordinates.
  zyn::Vector3 Node(int32_t set, int32_t i) { return zyn::WaypointSetPoint(*zyn::GetUnitWaypointSet(set, 12), i); }
  // Aims the squad at a target through the requested destination.
  zyn::Instance& Target(float x) {
    // The handle is written directly, without SetTarget: no claim is made with the conductor and
    // no destination is requested. Tests that need the squad to engage call Engage as well.
    zyn::Instance& target = fixture.world.AddInstance(960, {x, 0.0f, 0.0f, 0.0f});
    squad->target = target.handle;
    return target;
  }

  test::SquadFixture fixture;
  ::test::AiUnit unit{12, kSquadYard};
  test::SquadRecorders recorders;
  test::FakeSquadNavigation nav;
  // Declared after nav, so it is destroyed first and the navigation slot does not outlast the fake
  // it refers to.
  test::UseFakeSquadNavigation useNav{nav};
  Squad* squad = nullptr;
};

TEST_F(SquadDestinationsTest, AtAHoldPointThreeOrMoreTakeFormationPlacesAndTwoOrFewerGoToThePoint) {
  NpcComponent& a = AddMember(10, 0.0f);
  NpcComponent& b = AddMember(11, 0.0f);
  // Turns the election on, so there is a leader the members could gather on. The checks below show
  // that two members go to the point all the same.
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
  // The new point is 300 from the old one, beyond the goal range of 150, so the members do take
  // new goals.
  squad->MoveTo({800.0f, 500.0f, 0.0f, 0.0f});
  int atThePoint = 0;
  // Each comparison adds 0 or 1, so the sum is the number of members sent to the exact point.
  for (const NpcComponent* npc : {&a, &b, &c}) atThePoint += npc->goalPoint.x == 800.0f && npc->goalPoint.y == 500.0f;
  EXPECT_EQ(atThePoint, 0) << "three members spread around it";
  EXPECT_FALSE(squad->maneuvering);
}

TEST_F(SquadDestinationsTest, TheRequestedDestinationFollowsTheEngagementMode) {
  NpcComponent& a = AddMember(10, 0.0f);
  AddMember(11, 0.0f);
  zyn::Instance& target = Target(300.0f);
  Engage(target);
  squad->engagementMode = Squad::kModeWide;
  // An orbit angle of 0 points along y: the target at (300, 0) and a radius of 400 give (300,
  // 400).
  squad->orbitAngle = 0.0f;
  squad->orbitRadius = 400.0f;
  squad->RequestDestination(target.position);
  EXPECT_TRUE(squad->destinationPending);
  EXPECT_TRUE(squad->maneuvering);
  EXPECT_EQ(a.goalPoint.x, 300.0f) << "the orbit point around the target";
  EXPECT_EQ(a.goalPoint.y, 400.0f);
  // The squad is already maneuvering, so the second request raises no second bark.
  squad->RequestDestination(target.position);
  EXPECT_EQ(recorders.barks.kinds, (std::vector<uint32_t>{kSquadBarkManeuver})) << "bark once, as it starts";

  squad->engagementMode = Squad::kModeWait;
  // A flank angle of 0 points along x, unlike the orbit's: 300 + 250 gives 550.
  squad->surroundAngle = 0.0f;
  squad->surroundDistance = 250.0f;
  // The flank is used only while the sighting is fresh, so the time is stamped before the first
  // request.
  squad->targetSeenAt = fixture.world.clock.now;
  squad->RequestDestination(target.position);
  EXPECT_NEAR(a.goalPoint.x, 550.0f, 1e-3f) << "near the target: its flank";
  squad->targetProtected = true;
  // The bonus lengthens the flank distance to 250 + 1000, which puts the goal at 300 + 1250 =
  // 1550.
  fixture.block.SetFloat(kProtectedRangeBonus, 1000.0f);
  squad->RequestDestination(target.position);
  EXPECT_NEAR(a.goalPoint.x, 1550.0f, 1e-3f) << "farther while it is protected";
  // One millisecond past the 10 s limit. Protection is still on, so falling back to the target's
  // own position shows that the lost sighting outweighs it.
  fixture.world.clock.now += 10001;
  squad->RequestDestination(target.position);
  EXPECT_EQ(a.goalPoint.x, 300.0f) << "unseen for more than 10 s: straight at it";
  // Now 1300 from the target at x = 300, where earlier requests were made from close by.
  squad->owner->position = {-1000.0f, 0.0f, 0.0f, 0.0f};
  squad->RequestDestination(target.position);
  EXPECT_FALSE(squad->maneuvering) << "far from the point it goes there as it is";
}

TEST_F(SquadDestinationsTest, ATargetTheSquadMayNotEngageIsFlanked) {
  NpcComponent& a = AddMember(10, 0.0f);
  AddMember(11, 0.0f);
  zyn::Instance& target = Target(300.0f);
  // The mode asks for the orbit throughout; only the squad's standing with the conductor changes
  // from request to request.
  squad->engagementMode = Squad::kModeWide;
  squad->orbitRadius = 400.0f;
  squad->surroundAngle = 0.0f;
  squad->surroundDistance = 250.0f;
  squad->targetSeenAt = fixture.world.clock.now;
  // The target is set but not claimed, so the squad keeps to the flank at 300 + 250.
  squad->RequestDestination(target.position);
  EXPECT_NEAR(a.goalPoint.x, 550.0f, 1e-3f) << "no claim on the target: the flank, not the orbit";
  zyn::Instance& rival = fixture.world.AddInstance(970, {5000.0f, 0.0f, 0.0f, 0.0f});
  // The rival must ask first: whoever comes second waits behind the holder of the record.
  BattleConductor::Get().RequestEngagement(&rival, &target, true);
  BattleConductor::Get().RequestEngagement(squad->owner, &target, true);
  squad->RequestDestination(target.position);
  EXPECT_NEAR(a.goalPoint.x, 550.0f, 1e-3f) << "waiting behind another claimant";
  // The squad's waiting claim moves up by itself; the test does not ask the conductor again before
  // the next request.
  BattleConductor::Get().ReleaseInstance(&rival, nullptr, -1);
  squad->RequestDestination(target.position);
  EXPECT_EQ(a.goalPoint.y, 400.0f) << "promoted once the place is free: the orbit";
}

TEST_F(SquadDestinationsTest, AnAssaultPutsTheMembersOnTheSurroundRing) {
  fixture.block.SetFloat(kSurroundRadius, 200.0f);
  fixture.block.SetAt<int32_t>(kBlockStart + kRingBaseSlots, 4);
  NpcComponent& a = AddMember(10, 0.0f);
  zyn::Instance& target = Target(400.0f);
  // Equal bounds leave a single radius, so each member's distance from the target can be checked
  // exactly.
  squad->ringRadiusMin = 150.0f;
  squad->ringRadiusMax = 150.0f;
  Engage(target);
  squad->engagementMode = Squad::kModeClose;
  const uint32_t stamped = ConductorRecord(target).refreshTime;
  // Time passes before each request is judged, so a refreshed record can be told from the stamp
  // just saved.
  fixture.world.clock.now += 100;
  // The target at 400 is within the reach of 500, so being alone is what keeps this member from an
  // assault.
  squad->RequestDestination(target.position);
  EXPECT_FALSE(squad->maneuvering) << "alone, without the tuning's say-so";
  EXPECT_EQ(a.goalPoint.x, 400.0f) << "straight at the point";
  EXPECT_EQ(ConductorRecord(target).refreshTime, stamped);

  NpcComponent& b = AddMember(11, 0.0f);
  // Both members stand close to where the ring crosses the x axis at 250, one on each side of it,
  // so they compete for nearby slots and must still end up with different ones.
  b.instance->position = {250.0f, 10.0f, 0.0f, 0.0f};
  a.instance->position = {250.0f, -10.0f, 0.0f, 0.0f};
  a.goalPoint = {};  // every place on the ring lies beyond the members' goal range from here
  squad->RequestDestination(target.position);
  EXPECT_TRUE(squad->maneuvering);
  EXPECT_EQ(ConductorRecord(target).refreshTime, fixture.world.clock.now) << "the conductor hears of the assault";
  EXPECT_EQ(squad->slotCount, 6) << "4 base slots and 2 members";
  ASSERT_GE(squad->members[0].slot, 0);
  ASSERT_GE(squad->members[1].slot, 0);
  EXPECT_NE(squad->members[0].slot, squad->members[1].slot) << "each member a slot of its own";
  for (const NpcComponent* npc : {&a, &b})
    EXPECT_NEAR(zyn::Distance(npc->goalPoint, target.position), 150.0f, 1e-2f) << "on the ring, not at the point";
  EXPECT_NE(squad->homePoint.x, 0.0f);

  // 600 is past the 500 that 2.5 base ranges allow, so the same squad in the same mode drops the
  // ring and makes an ordinary move.
  target.position.x = 600.0f;
  squad->RequestDestination(target.position);
  EXPECT_FALSE(squad->maneuvering) << "beyond 2.5 base ranges";
  EXPECT_EQ(squad->members[0].slot, -1) << "the general move holds no slot";
}

TEST_F(SquadDestinationsTest, SquadCoverIsSoughtOnlyFarFromTheTarget) {
  // Squad cover is switched on, so the setting itself is not what keeps the squad from holding
  // one.
  fixture.block.SetAt(kBlockStart + kAttackFlags, kReserveSquadCover);
  AddMember(10, 0.0f);
  zyn::Instance& target = Target(562000.0f);
  squad->engagementMode = Squad::kModeWait;
  squad->owner->position = {-1000.0f, 0.0f, 0.0f, 0.0f};
  squad->RequestDestination(target.position);
  EXPECT_FALSE(squad->coverReserved);
  EXPECT_EQ(squad->squadCover.unitId, -1) << "no search within 562500";
}

TEST_F(SquadDestinationsTest, TheRouteIsAssignedWalkedResumedAndReturnedTo) {
  NpcComponent& a = AddMember(10, 0.0f);
  // Set 0 of unit 12, walked in mode 2 from node 1. The members are sent to that node at once, and
  // Advance then moves them on to node 2.
  squad->SetWaypointSet({12, 0}, 2, 1);
  EXPECT_EQ(squad->waypointIndex, 1);
  EXPECT_EQ(squad->waypointMode, 2);
  EXPECT_EQ(a.goalPoint.x, Node(0, 1).x);
  squad->Advance();
  EXPECT_EQ(a.goalPoint.x, Node(0, 2).x);
  EXPECT_FALSE(squad->advanceDue);

  // A requested destination takes precedence over the route without losing the place in it:
  // waypointIndex still names node 2.
  squad->RequestDestination({-50.0f, 0.0f, 0.0f, 0.0f});
  squad->ReturnToRoute();
  EXPECT_EQ(a.goalPoint.x, -50.0f) << "the pending destination first";
  // Unlike ReturnToRoute, this drops the pending destination, so the next goal is the route's
  // node.
  squad->ResumeRoute();
  EXPECT_FALSE(squad->destinationPending);
  EXPECT_EQ(a.goalPoint.x, Node(0, 2).x) << "back to the current node";
  squad->ResumeRoute();  // nothing pending: nothing
  ASSERT_EQ(squad->TakeHoldPoint({{12, 0}, 0}), kHoldPointTaken);
  // Sends the member away from the hold point, so the return to y = 500 can be seen.
  squad->MoveTo({0.0f, 0.0f, 0.0f, 0.0f});
  squad->ReturnToRoute();
  EXPECT_EQ(a.goalPoint.y, 500.0f) << "the hold point before the node";
  // While the squad has a hold point, Advance completes the arrival there instead of stepping to
  // the next node.
  squad->Advance();
  EXPECT_TRUE(squad->reservationActive) << "advancing while holding arrives";
}

TEST_F(SquadDestinationsTest, WithoutASetTheNearestIsTakenUnlessTheTuningForbids) {
  AddMember(10, 0.0f);
  // Node 2 at 3000 is 100 away, inside the search radius of 1500, and the other nodes of the set
  // lie farther off.
  squad->owner->position = {2900.0f, 0.0f, 0.0f, 0.0f};
  squad->SetWaypointSet({}, 2, -1);
  EXPECT_EQ(squad->waypointSet.index, 0);
  EXPECT_EQ(squad->waypointIndex, 2) << "the nearest node";
  // Set 1 has two points, so 7 is out of range. From 2900 the point at 9000 is 6100 away and the
  // one at 9500 is 6600, so node 0 wins.
  squad->SetWaypointSet({12, 1}, 2, 7);
  EXPECT_EQ(squad->waypointIndex, 0) << "a start past the points counts as none: the nearest";

  // With the search forbidden, an empty set stays empty and the old route is dropped: set and
  // index both read -1.
  fixture.block.SetByte(kNoNearestNodeSearch, 1);
  squad->SetWaypointSet({}, 2, -1);
  EXPECT_EQ(squad->waypointSet.unitId, -1);
  EXPECT_EQ(squad->waypointIndex, -1);

  zyn::Instance& target = Target(50.0f);
  Engage(target);
  // The squad is given a target, a claim, an engagement and a hold point, so that each can be seen
  // to go when mode 1 is assigned.
  squad->engaged = true;
  squad->engagementMode = Squad::kModeClose;
  ASSERT_EQ(squad->TakeHoldPoint({{12, 0}, 0}), kHoldPointTaken);
  squad->SetWaypointSet({12, 1}, 1, 0);
  // A negative claimant index means that the squad is no longer in the target's record.
  EXPECT_LT(BattleConductor::Get().FindClaimant(squad->owner, BattleConductor::Get().FindRecord(&target)), 0)
      << "mode 1 disengages: the squad leaves the target's record";
  EXPECT_FALSE(squad->engaged);
  EXPECT_EQ(squad->engagementMode, Squad::kModeWait);
  EXPECT_EQ(squad->Target(), nullptr);
  EXPECT_FALSE(squad->holdsMarkerReservation) << "the hold point is released";
  EXPECT_EQ(squad->waypointMode, 1);
}

TEST_F(SquadDestinationsTest, ThePlacementIsReadAgainAndTheSquadAdvancesOnceMembersAreInPlace) {
  HeapPlacement placement;
  NpcComponent& a = AddMember(10, 0.0f);
  a.locomotion.mover = std::make_unique<test::FakeMover>();  // the step keeps members with movers only
  squad->AttachData(*placement.record, 12);
  // Both fields are wiped after attaching, so the values checked below must come from the second
  // reading of the record.
  squad->introId = 0;
  squad->sparesPlayers = false;
  // The yard also has a marker the squad could hold; this flag keeps it on the route, so it starts
  // at node 0.
  placement.record->flags = SquadDataRecord::kNoHoldPoints;
  squad->ResetFromPlacement();
  EXPECT_EQ(squad->introId, 321);
  EXPECT_TRUE(squad->sparesPlayers);
  EXPECT_EQ(squad->waypointIndex, 0);
  EXPECT_EQ(a.goalPoint.x, Node(0, 0).x);

  fixture.block.SetFloat(kAdvanceShareBeforeLast, 100.0f);
  // The member is still at x = 0 while node 0 lies at 1000. It is the squad's only member, so its
  // place alone decides whether the squad advances.
  squad->Update(0.1f);
  EXPECT_EQ(squad->waypointIndex, 0) << "its member is not in place yet";
  // Put straight onto its goal, so the next step finds it in place without any walking.
  a.instance->position = a.goalPoint;
  squad->Update(0.1f);
  EXPECT_EQ(squad->waypointIndex, 1) << "in place: on to the next node";
  EXPECT_EQ(a.goalPoint.x, Node(0, 1).x);
}

TEST_F(SquadDestinationsTest, ApplyingThePlacementsRecordStartsTheSquadOnTheFirstNodeOfItsSet) {
  // The squad object's intro carries the record in the unit's own data, as the packer lays it.
  packer::UnitSource source = ::test::AiUnitSource(12, kSquadYard);
  packer::IntroSource intro;
  intro.objectId = 76;
  intro.uniqueId = 5300;
  // The first argument names waypoint set 0, and 321 is the intro id expected in the squad
  // afterwards.
  intro.birthData = packer::SquadDataRecordBytes(0, SquadDataRecord::kSparesPlayers, SquadDataRecord::kJoinable, 0,
                                                 321, SquadDataRecord::kWalksInOrder);
  // The intro has to be in the source before the unit is built from it, or the loaded data would
  // have no record.
  source.intros.push_back(intro);
  ::test::AiUnit placedUnit(source);
  // Uses the same slot as the fixture's own unit; it has the same id and yard, with the intro
  // added.
  placedUnit.Load(3);
  // The record belongs to the unit the object was placed from, which is kept apart from the
  // current unit set in the fixture.
  zyn::GetStreamComponent(fixture.object)->placementUnitId = 12;
  NpcComponent& a = AddMember(10, 0.0f);
  const auto* record =
      static_cast<const uint8_t*>(placedUnit.data->contents.Get()->intros.Get()[0].Get()->birthParameters.Get());
  // Stops the test here on null, because the next step does arithmetic on the pointer.
  ASSERT_NE(record, nullptr);

  // The squad is handed the address just past the first four bytes of the birth parameters. This
  // one call both reads the record's fields and assigns the route, with no reset or advance in
  // between.
  AttachSquadData(*fixture.object, record + sizeof(uint32_t));
  ASSERT_NE(squad->Data(), nullptr) << "the record lies in its unit's data";
  EXPECT_EQ(squad->introId, 321);
  EXPECT_TRUE(squad->sparesPlayers);
  EXPECT_EQ(squad->waypointSet.unitId, 12);
  EXPECT_EQ(squad->waypointSet.index, 0);
  EXPECT_EQ(squad->waypointIndex, 0) << "the set is assigned from node 0, not left to the first advance";
  EXPECT_EQ(squad->waypointMode, 2);
  EXPECT_EQ(a.goalPoint.x, Node(0, 0).x) << "its members set out for the first node";
}

}  // namespace
