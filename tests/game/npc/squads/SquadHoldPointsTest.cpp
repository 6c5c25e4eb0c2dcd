// The squad's hold points: taking and claiming one, finding the best, holding it for its time
// and duration, and moving on when a member is hurt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadFamily.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using namespace squad_settings;
using Events = std::vector<std::string>;

// Hold points (radius, re-use delay, capacity, hold time, hold duration, spacing) at 300, 600
// and 2000 along x.
constexpr const char* kSquadPosts =
    "squad-marker 300 0 0 150 4 0 6 20 100\n"
    "squad-marker 600 0 0 150 4 0 6 20 100\n"
    "squad-marker 2000 0 0 150 4 0 6 20 100\n";

// The squad stands at the origin, with three points of unit 12 ahead of it. Tests take points
// through the squad and then read the claim from the marker itself, and the release reasons from
// the recorded script events.
class SquadHoldPointsTest : public ::testing::Test {
 protected:
  SquadHoldPointsTest() {
    // Leaves the points at 300 and 600 within the search and the one at 2000 outside it. Taking a
    // point by its handle ignores this radius.
    fixture.block.SetFloat(kHoldSearchRadius, 1000.0f);
    fixture.block.SetFloat(kMinHoldTime, 2.0f);
    fixture.block.SetFloat(kHoldSwitchDamage, 0.25f);
    squad = &fixture.MakeSquad();
    unit.Load(3);
    // The registry is shared by the whole process, and a registered dynamic point beats the unit's
    // own points, so one left over would change what the searches find.
    zyn::GetMarkerRegistry().Clear();
  }
  ~SquadHoldPointsTest() override { zyn::GetMarkerRegistry().Clear(); }
  // Returns the loaded marker itself, so a test can alter a point's tuning or claim in place.
  zyn::SquadMarker& Post(int32_t i) { return *zyn::GetUnitSquadMarker(i, 12); }
  // Dynamic id 0 marks a point of a unit, named by unit 12 and its index. Dynamic points carry a
  // nonzero id instead.
  static SquadHoldPoint Handle(int16_t i) { return {{12, i}, 0}; }

  test::SquadFixture fixture;
  ::test::AiUnit unit{12, kSquadPosts};
  test::SquadRecorders recorders;
  Squad* squad = nullptr;
};

TEST_F(SquadHoldPointsTest, TakingAPointClaimsItStartsItsTimersAndMovesThere) {
  for (uint32_t id : {10u, 11u}) squad->AddMember(fixture.Npc(id, 0.0f, 0.0f), false);  // so that it barks
  // Adding the two members is itself reported to the script, so the record is emptied before
  // release events are compared exactly.
  recorders.script.events.clear();
  ASSERT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointTaken);
  EXPECT_TRUE(squad->holdsMarkerReservation);
  EXPECT_FALSE(squad->reservationActive);
  EXPECT_EQ(Post(0).occupant.Get(), squad->owner);
  EXPECT_EQ(Post(0).inUse, squad->owner->uniqueId);
  // The stay and the duration come from the marker's line, 6 and 20 seconds, since 6 lies above
  // the tuned minimum of 2.
  EXPECT_EQ(squad->holdTime, 6.0f);
  EXPECT_EQ(squad->holdDuration, 20.0f);
  EXPECT_EQ(squad->homePoint.x, Post(0).frame[12]) << "the destination is the point";
  EXPECT_EQ(recorders.barks.kinds, (std::vector<uint32_t>{kSquadBarkHoldPointTaken}));
  // Asking for the point already held has its own answer, so a caller can tell it from a point
  // that cannot be used.
  EXPECT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointCurrent);

  // Half a second is below the tuned minimum, so the squad gets 2 seconds while the marker keeps
  // its own value.
  Post(1).holdTime = 0.5f;
  ASSERT_EQ(squad->TakeHoldPoint(Handle(1)), kHoldPointTaken);
  EXPECT_EQ(recorders.script.events, (Events{"released 255"})) << "time was left at the first point";
  EXPECT_EQ(Post(0).occupant.Get(), nullptr);
  EXPECT_EQ(squad->holdTime, 2.0f) << "at least the tuned minimum";
  // With the stay used up before the switch, the old point is released with reason 2. With time
  // left it was 255.
  squad->holdTime = 0.0f;
  ASSERT_EQ(squad->TakeHoldPoint(Handle(2)), kHoldPointTaken);
  EXPECT_EQ(recorders.script.events.back(), "released 2") << "its time had run out";
}

TEST_F(SquadHoldPointsTest, OnlyALiveClaimerUnderTheClaimedIdKeepsAPointTaken) {
  zyn::Instance& other = fixture.world.AddInstance(950, {});
  Post(0).occupant = &other;
  Post(0).inUse = other.uniqueId;
  EXPECT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointUnusable) << "claimed by a live instance";
  // A claim is the pair of occupant and id. If the ids differ, the claimer is gone and its slot
  // has been reused, so the claim no longer counts.
  Post(0).inUse = other.uniqueId + 1;
  EXPECT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointTaken) << "the slot holds an instance of another id";
  // Gives the point back, so the next attempt starts without a held point.
  squad->ReleaseReservation(kSquadReleaseForced);

  Post(1).occupant = &other;
  Post(1).inUse = other.uniqueId;
  other.flags |= zyn::Instance::kQueuedForRemoval;
  EXPECT_EQ(squad->TakeHoldPoint(Handle(1)), kHoldPointTaken) << "a claimer on its way out";
  other.flags &= ~zyn::Instance::kQueuedForRemoval;
  squad->ReleaseReservation(kSquadReleaseForced);

  Post(2).flags |= zyn::SquadMarker::kDisabled;
  EXPECT_EQ(squad->TakeHoldPoint(Handle(2)), kHoldPointUnusable);
  Post(2).flags = 0;
  // The re-use time is a clock value in milliseconds, and it lies ahead of the world's present
  // time.
  Post(2).nextUse = 20000;
  EXPECT_EQ(squad->TakeHoldPoint(Handle(2)), kHoldPointUnusable) << "not free again yet";
  EXPECT_EQ(squad->TakeHoldPoint(Handle(7)), kHoldPointUnusable) << "no such point";
}

TEST_F(SquadHoldPointsTest, TheBestPointIsTheNearestWithinTheRadiusBeyondTheHeldOnesSpacing) {
  SquadHoldPoint found;
  ASSERT_TRUE(squad->FindHoldPoint(&found));
  EXPECT_EQ(found.ref.index, 0) << "the nearest; 2000 lies beyond the radius";
  ASSERT_EQ(squad->TakeHoldPoint(found), kHoldPointTaken);
  ASSERT_TRUE(squad->FindHoldPoint(&found));
  EXPECT_EQ(found.ref.index, 1) << "not the one held";
  // A candidate must score more than the spacing of the held point. Point 1 passes with 600
  // against 100 and fails against 700; point 2 is already out by the radius.
  Post(0).spacing = 700.0f;
  EXPECT_FALSE(squad->FindHoldPoint(&found)) << "600 scores no more than the held point's spacing";

  unit.slot->state = zyn::StreamUnit::kUnloading;
  EXPECT_FALSE(squad->FindHoldPoint(&found)) << "no loaded unit offers points";
}

TEST_F(SquadHoldPointsTest, ADynamicPointWinsAndNearTheAlertSourceFirst) {
  zyn::SquadMarker nearSquad = {}, nearAlert = {};
  // The dynamic points lie 200 and 800 from the squad, both within the radius, and the nearest
  // unit point at 300.
  nearSquad.frame[12] = 200.0f;
  nearAlert.frame[12] = -800.0f;
  ASSERT_TRUE(zyn::GetMarkerRegistry().Register(31, nearSquad, nullptr));
  ASSERT_TRUE(zyn::GetMarkerRegistry().Register(32, nearAlert, nullptr));
  SquadHoldPoint found;
  ASSERT_TRUE(squad->FindHoldPoint(&found));
  EXPECT_EQ(found.dynamicId, 31);

  zyn::Instance& source = fixture.world.AddInstance(951, {-900.0f, 0.0f, 0.0f, 0.0f});
  // The source counts while its alert is fresh, so both the handle and the time are set. From x =
  // -900 the second point is 100 away and the first 1100, which reverses the choice.
  squad->alertSource = source.handle;
  squad->alertTime = fixture.world.clock.now;
  ASSERT_TRUE(squad->FindHoldPoint(&found));
  EXPECT_EQ(found.dynamicId, 32) << "near the alert source";
  ASSERT_EQ(squad->TakeHoldPoint(found), kHoldPointTaken);
  EXPECT_EQ(nearAlert.occupant.Get(), nullptr) << "a dynamic point is never claimed";
  EXPECT_EQ(squad->HoldPointMarker(), &nearAlert);

  fixture.world.clock.now += 10000;
  // The point is let go first, so the held point's spacing plays no part and the stale alert alone
  // explains the change back.
  squad->ReleaseReservation(kSquadReleaseForced);
  ASSERT_TRUE(squad->FindHoldPoint(&found));
  EXPECT_EQ(found.dynamicId, 31) << "the alert is old";
}

TEST_F(SquadHoldPointsTest, AHeldPointIsReachedThenLeftWhenItsTimeOrDurationRunsOut) {
  ASSERT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointTaken);
  // 200 short of the point is outside its radius of 150, so arrival here depends on the extra 100.
  squad->owner->position = {Post(0).frame[12] - 200.0f, 0.0f, 0.0f, 0.0f};  // within 150 + 100
  // The first step already runs the arrival check, which then waits 2 seconds before it runs
  // again.
  squad->UpdateHoldPoint(0.1f);
  EXPECT_TRUE(squad->reservationActive) << "arrived when the check came round";
  EXPECT_EQ(squad->holdCheckTimer, 2.0f);
  // 61 steps of 0.1 make 6.1 s, one step more than the stay, so rounding in the repeated
  // subtraction cannot leave a remainder.
  for (int i = 0; i < 61; ++i) squad->UpdateHoldPoint(0.1f);
  EXPECT_FALSE(squad->reservationActive) << "its 6 s stay ran out";
  EXPECT_NE(std::find(recorders.script.events.begin(), recorders.script.events.end(), "released 2"),
            recorders.script.events.end());

  squad->ReleaseReservation(kSquadReleaseForced);
  ASSERT_EQ(squad->TakeHoldPoint(Handle(1)), kHoldPointTaken);
  squad->owner->position = {-5000.0f, 0.0f, 0.0f, 0.0f};  // never gets there
  // Two steps of 0.2 pass 0.3 on the second. The duration runs without arrival, so a squad that
  // cannot reach its point does not hold it forever.
  squad->holdDuration = 0.3f;
  recorders.script.events.clear();
  squad->UpdateHoldPoint(0.2f);
  EXPECT_TRUE(squad->holdsMarkerReservation);
  squad->UpdateHoldPoint(0.2f);
  EXPECT_EQ(recorders.script.events.front(), "released 255") << "its duration ran out";
  EXPECT_EQ(squad->holdTime, 0.0f);
  EXPECT_EQ(squad->holdDuration, 0.0f);
}

TEST_F(SquadHoldPointsTest, AHurtMemberMovesTheSquadToAnotherPointAtMostEveryFiveSeconds) {
  NpcComponent& npc = *GetInstanceNpcComponent(fixture.Npc(10, 0.0f, 0.0f));
  squad->AddMember(npc.instance, false);
  ASSERT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointTaken);
  // Puts the clock beyond the five seconds between switches, so the damage share alone decides the
  // next two hits.
  fixture.world.clock.now += 6000;
  squad->OnMemberDamaged(npc, 0.1f);
  EXPECT_EQ(squad->useReservation.index, 0) << "a light hit";
  EXPECT_EQ(squad->lastHitTime, fixture.world.clock.now);
  // 0.3 exceeds the tuned share of 0.25, where 0.1 did not. The squad then takes the next best
  // point, index 1.
  squad->OnMemberDamaged(npc, 0.3f);
  EXPECT_EQ(squad->useReservation.index, 1) << "a heavy hit: another point";
  EXPECT_EQ(squad->lastHoldSwitchAt, fixture.world.clock.now);
  fixture.world.clock.now += 1000;
  // The heaviest hit comes 1 second after the switch and changes nothing, but it is still
  // reported: three hits, three damaged events.
  squad->OnMemberDamaged(npc, 0.9f);
  EXPECT_EQ(squad->useReservation.index, 1) << "switched a moment ago";
  EXPECT_EQ(std::count(recorders.script.events.begin(), recorders.script.events.end(), "damaged"), 3);
  EXPECT_NE(std::find(recorders.script.events.begin(), recorders.script.events.end(), "released 1"),
            recorders.script.events.end());
}

TEST_F(SquadHoldPointsTest, ARemovedSquadLetsItsHoldPointGo) {
  ASSERT_EQ(squad->TakeHoldPoint(Handle(0)), kHoldPointTaken);
  zyn::GetObjectComponent(fixture.object)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  // With the object marked as being removed, the family's init call tears the squad down instead
  // of making one. That path must release the point, or its claim would outlast the squad.
  SquadFamilyInit(fixture.object, nullptr);
  EXPECT_EQ(GetSquadOfInstance(fixture.object), nullptr);
  EXPECT_EQ(Post(0).occupant.Get(), nullptr);
  EXPECT_EQ(Post(0).inUse, 0u);
  // The marker's re-use delay of 4 seconds, added to the clock in milliseconds.
  EXPECT_EQ(Post(0).nextUse, fixture.world.clock.now + 4000u) << "free again after its re-use delay";
  EXPECT_EQ(recorders.script.events, (Events{"released 255"}));
}

}  // namespace
