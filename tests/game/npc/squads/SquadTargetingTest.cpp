/*
 * Checks how a squad takes, follows and loses a target. SetTarget stores the target with its lock,
 * approach and destination, ConsiderTarget decides whether a candidate is taken, and UpdateTarget
 * then refreshes the destination, ends a move-in or drops a target beyond the leash. Alerts can
 * hold all of this back, and the battle conductor has its own say on whom the squad may fight.
 * Most tests put one member at the origin and an enemy along y, and move the clock by hand in
 * milliseconds while the settings are in seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

// The value is pi / 4 in radians, which is 45 degrees.
constexpr float kQuarterTurn = 0.7853982f;

class SquadTargetingTest : public ::testing::Test {
 protected:
  SquadTargetingTest() {
    fixture.block.SetFloat(kOrbitEngageLow, 300.0f);
    fixture.block.SetFloat(kOrbitEngageHigh, 400.0f);
    // The enemies' distances are chosen around this leash: those at 1000 or 1500 are within reach,
    // and the one at 2500 is beyond it.
    fixture.block.SetFloat(kLeashDistance, 2000.0f);
  }
  Squad& SquadWithMember() {
    Squad& squad = fixture.MakeSquad();
    member = fixture.Npc(10, 0.0f, 0.0f);
    EXPECT_TRUE(squad.AddMember(member, false));
    return squad;
  }
  test::SquadFixture fixture;
  // Null until SquadWithMember or the test itself creates the member.
  zyn::Instance* member = nullptr;
};

TEST_F(SquadTargetingTest, ANewTargetGetsAFlankAngleAndBandDistanceAndTheSameOneIsKeptAsItWas) {
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  // The counter does not belong to this squad, so only its growth is compared. Setting the same
  // target twice must add 1, not 2.
  const uint32_t targetsBefore = GetSquadFamilyCounts().targets;
  EXPECT_EQ(squad.SetTarget(&enemy, true), &enemy);
  EXPECT_TRUE(squad.targetLocked);
  EXPECT_EQ(squad.engagementMode, 1) << "no placement record: the flank approach";
  EXPECT_FALSE(squad.flankLeft) << "standing still: no negative motion";
  // This is the offset from the target back to the squad, (0, 0) - (0, 1000). The flank approach
  // turns that bearing by kQuarterTurn, towards the positive side here because flankLeft is false.
  const float away = zyn::FastAtan2(0.0f, -1000.0f);
  EXPECT_NEAR(squad.surroundAngle, away + kQuarterTurn, 1e-5f);
  EXPECT_GE(squad.surroundDistance, 300.0f);
  // The band is half open: 300 can be drawn, 400 cannot.
  EXPECT_LT(squad.surroundDistance, 400.0f);
  EXPECT_EQ(squad.requestedDestination.y, 1000.0f);

  const float angle = squad.surroundAngle, distance = squad.surroundDistance;
  // The angle is moved on purpose. Computing it again would bring the old value back, so the moved
  // one surviving shows that a repeated target skips that work.
  squad.surroundAngle = angle + 1.0f;
  EXPECT_EQ(squad.SetTarget(&enemy, false), &enemy);
  EXPECT_EQ(squad.surroundAngle, angle + 1.0f) << "the same target: nothing recomputed";
  EXPECT_EQ(squad.surroundDistance, distance);
  EXPECT_FALSE(squad.targetLocked) << "the lock is stored every time";
  EXPECT_EQ(GetSquadFamilyCounts().targets - targetsBefore, 1u) << "one new target for the main job's line";
}

TEST_F(SquadTargetingTest, ClearingTheTargetEndsTheEngagementAndResetsTheSpeed) {
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, false);
  // These values all differ from the cleared state, so the checks below pass only if
  // SetTarget(nullptr) really resets each of them.
  squad.engaged = true;
  squad.movingIn = true;
  squad.speedFactor = 0.5f;
  squad.targetSeenAt = 5;
  EXPECT_EQ(squad.SetTarget(nullptr, false), nullptr);
  EXPECT_EQ(squad.Target(), nullptr);
  EXPECT_FALSE(squad.engaged);
  EXPECT_FALSE(squad.movingIn);
  EXPECT_EQ(squad.speedFactor, 1.0f);
  EXPECT_EQ(squad.targetSeenAt, 0u);
}

TEST_F(SquadTargetingTest, ATargetTakesTheSquadOffItsHoldPointAndClearingItDoesNot) {
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  zyn::SquadMarker point{};
  zyn::MarkerRegistry& registry = zyn::GetMarkerRegistry();
  // The registry is shared, so it is emptied before use and again at the end, when the marker goes
  // out of scope.
  registry.Clear();
  ASSERT_TRUE(registry.Register(77, point, nullptr));
  // Sets up the hold afresh before each step, because any target releases it, even the one the
  // squad already has. Only the call with null leaves it in place.
  const auto hold = [&] {
    squad.holdsMarkerReservation = true;
    squad.reservationActive = true;
    squad.useReservationDynamicId = 77;
  };
  hold();
  squad.SetTarget(&enemy, false);
  EXPECT_FALSE(squad.holdsMarkerReservation) << "a new target";
  EXPECT_FALSE(squad.reservationActive);
  hold();
  squad.SetTarget(&enemy, false);
  EXPECT_FALSE(squad.holdsMarkerReservation) << "the same target again";
  hold();
  squad.SetTarget(nullptr, false);
  EXPECT_TRUE(squad.holdsMarkerReservation) << "no target: the point is kept";
  registry.Clear();
}

TEST_F(SquadTargetingTest, EngagingOnSightMovesInAndTheFlagClearsOnlyCloseAndAfterTheLock) {
  fixture.block.SetByte(kEngageOnSight, 1);
  fixture.block.SetFloat(kCloseInDistance, 200.0f);
  Squad& squad = SquadWithMember();
  // 250 is already inside the 300 within which moving in may end, so from the first update on only
  // the lock keeps the flag set.
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 250.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, false);
  ASSERT_TRUE(squad.movingIn);
  EXPECT_EQ(squad.moveLockUntil, fixture.world.clock.now + 4000);
  squad.UpdateTarget(0.033f);
  EXPECT_TRUE(squad.movingIn) << "within 300 but the lock holds";
  // This lands exactly on moveLockUntil, so the lock no longer holds at that very moment.
  fixture.world.clock.now += 4000;
  squad.UpdateTarget(0.033f);
  EXPECT_FALSE(squad.movingIn);
}

TEST_F(SquadTargetingTest, ATargetBeyondTheLeashIsLostUnlessLocked) {
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 2500.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, true);
  EXPECT_EQ(squad.UpdateTarget(0.033f), &enemy) << "locked";
  // Setting the same target again without the lock is enough to unlock it. The mode is then
  // changed to 0, so that the 1 seen after the loss must have been written by UpdateTarget.
  squad.SetTarget(&enemy, false);
  squad.engagementMode = 0;
  EXPECT_EQ(squad.UpdateTarget(0.033f), nullptr);
  EXPECT_EQ(squad.Target(), nullptr);
  EXPECT_EQ(squad.engagementMode, 1);
}

TEST_F(SquadTargetingTest, AMemberPerceivesTheTargetOnlyThroughAMemoryNearWhereItStands) {
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1500.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, false);
  NpcComponent* npc = GetInstanceNpcComponent(member);
  const zyn::Vector3 farAway = {0.0f, 500.0f, 0.0f, 0.0f};
  // The sighting is stored at the position passed in, not where the enemy really is: 500 against
  // 1500 puts the memory 1000 off. The assertion shows that a memory exists, so the refusal below
  // comes from its distance.
  ASSERT_NE(npc->senses.Sense(&enemy, SenSys::kSenseSeen, 10.0f, &farAway, 0, false, true, 0), nullptr);
  EXPECT_FALSE(squad.IsTargetPerceived()) << "remembered 1000 away: not nearby";
  const zyn::Vector3 near = {0.0f, 1400.0f, 0.0f, 0.0f};
  // The misplaced memory is removed first, so that the answer rests on the new one alone, which is
  // 100 from the enemy.
  npc->senses.ForgetAll();
  npc->senses.Sense(&enemy, SenSys::kSenseSeen, 10.0f, &near, 0, false, true, 0);
  // Time moves between the sighting and the question, so targetSeenAt is shown to take the time of
  // the question and not that of the memory.
  fixture.world.clock.now += 10;
  EXPECT_TRUE(squad.IsTargetPerceived());
  EXPECT_EQ(squad.targetSeenAt, fixture.world.clock.now);
  fixture.world.clock.now += 20000;
  EXPECT_FALSE(squad.IsTargetPerceived()) << "the memory expired";
}

TEST_F(SquadTargetingTest, TheDestinationFollowsTheTargetFasterWhileItIsSeen) {
  fixture.block.SetFloat(kUnseenUpdateMin, 3.0f);
  fixture.block.SetFloat(kSeenUpdateMax, 10.0f);
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1500.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, false);
  const uint32_t start = fixture.world.clock.now;
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start) << "the first update is due at once";
  EXPECT_EQ(squad.nextDestinationUpdate, start + 10000) << "never seen: the longest interval";
  EXPECT_EQ(squad.nextSightCheck, start + 750);
  // 400 is before both the sight check at 750 and the update at 10000, so nothing may change.
  fixture.world.clock.now = start + 400;
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start) << "neither a sight check nor an update due";

  enemy.position.y = 1200.0f;
  const zyn::Vector3 seen = enemy.position;
  GetInstanceNpcComponent(member)->senses.Sense(&enemy, SenSys::kSenseSeen, 10.0f, &seen, 0, false, true, 0);
  // The sight check falls due now and finds the fresh memory. That brings the destination update
  // forward from start + 10000, and the interval to the next one shrinks from 10000 to 750 for as
  // long as the target is seen.
  fixture.world.clock.now = start + 750;
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, fixture.world.clock.now) << "perceived this very frame";
  EXPECT_EQ(squad.nextDestinationUpdate, fixture.world.clock.now + 750);
  EXPECT_EQ(squad.requestedDestination.y, 1200.0f);
}

TEST_F(SquadTargetingTest, AnAlertWithDurationHoldsTheSquadBackFromTakingTargets) {
  fixture.block.SetFloat(kAlertDuration, 2.0f);
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  zyn::Instance& source = fixture.world.SpawnHostile(21, {0.0f, 900.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, false);
  // The alert drops the target and starts a hold of 2.0 seconds. Until the clock has moved 2000,
  // ConsiderTarget refuses even the enemy the squad was just fighting; at exactly 2000 the hold is
  // over.
  squad.Alert(&source, 0);
  EXPECT_EQ(squad.Target(), nullptr);
  EXPECT_TRUE(squad.IsAlertHold());
  EXPECT_FALSE(squad.ConsiderTarget(&enemy));
  fixture.world.clock.now += 2000;
  EXPECT_FALSE(squad.IsAlertHold());
  EXPECT_TRUE(squad.ConsiderTarget(&enemy)) << "no target: any candidate is taken";
  EXPECT_EQ(squad.Target(), &enemy);
}

TEST_F(SquadTargetingTest, AtTheSourcesDynamicPointTheAlertHoldsTheSquadBackForAsLongAsItStaysThere) {
  fixture.block.SetFloat(kAlertDuration, 2.0f);
  Squad& squad = SquadWithMember();
  zyn::Instance& victim = fixture.world.SpawnHostile(21, {0.0f, 900.0f, 0.0f, 0.0f});
  zyn::SquadMarker corpsePoint{};
  zyn::SquadMarker otherPoint{};
  zyn::MarkerRegistry& registry = zyn::GetMarkerRegistry();
  registry.Clear();
  // A marker registered under the source's own uniqueId counts as the source's point, which is how
  // the squad's reservation is matched to the alert.
  const int32_t corpseId = static_cast<int32_t>(victim.uniqueId);
  ASSERT_TRUE(registry.Register(corpseId, corpsePoint, nullptr));
  ASSERT_TRUE(registry.Register(corpseId + 1, otherPoint, nullptr));
  squad.Alert(&victim, 0);
  squad.holdsMarkerReservation = true;
  squad.useReservationDynamicId = corpseId;
  // 5000 is past the timed hold of 2000, so from here only the hold by place can apply. It needs
  // an active reservation, the id of the source's point and a source, and each refusal below lacks
  // just one of them.
  fixture.world.clock.now += 5000;
  EXPECT_FALSE(squad.IsAlertHold()) << "on its way to the point, the alert's time is over";
  squad.reservationActive = true;
  EXPECT_TRUE(squad.IsAlertHold()) << "arrived at the source's point";
  squad.useReservationDynamicId = corpseId + 1;
  EXPECT_FALSE(squad.IsAlertHold()) << "another point holds nothing back";
  squad.useReservationDynamicId = corpseId;
  squad.alertSource = {0, 0};
  EXPECT_FALSE(squad.IsAlertHold()) << "no source";
  registry.Clear();
}

TEST_F(SquadTargetingTest, ConsideringNeedsAPointMemberAndDropsADeadTarget) {
  Squad& squad = fixture.MakeSquad();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  EXPECT_FALSE(squad.ConsiderTarget(&enemy)) << "no member";
  member = fixture.Npc(10, 0.0f, 0.0f);
  squad.AddMember(member, false);
  zyn::Instance& other = fixture.world.SpawnHostile(21, {0.0f, 800.0f, 0.0f, 0.0f});
  ASSERT_TRUE(squad.ConsiderTarget(&enemy));
  // Only the flag changes and the enemy stays in the world, so it is its death and not a missing
  // instance that frees the squad.
  GetInstanceNpcComponent(&enemy)->dead = true;
  EXPECT_TRUE(squad.ConsiderTarget(&other)) << "a dead target no longer holds the squad";
  EXPECT_EQ(squad.Target(), &other);
}

TEST_F(SquadTargetingTest, AMemberTargetMustBeAliveAndHostileAndInASquadTheSquadsOrASwitch) {
  Squad& squad = SquadWithMember();
  NpcComponent& npc = *GetInstanceNpcComponent(member);
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  zyn::Instance* friendNpc = fixture.Npc(21, 0.0f, 500.0f);
  EXPECT_FALSE(IsValidSquadMemberTarget(npc, *friendNpc)) << "not hostile";
  // Links the component to the squad's instance. The assertion makes sure that the member leads
  // back to this squad, because the checks below depend on the squad's target.
  npc.JoinSquad(fixture.object);
  ASSERT_EQ(GetSquadOfInstance(npc.GetSquadInstance()), &squad);
  EXPECT_TRUE(IsValidSquadMemberTarget(npc, enemy)) << "no squad target yet: switching is free";
  squad.SetTarget(&enemy, false);
  EXPECT_TRUE(IsValidSquadMemberTarget(npc, enemy));
  GetInstanceNpcComponent(&enemy)->dead = true;
  EXPECT_FALSE(IsValidSquadMemberTarget(npc, enemy)) << "dead, even as the squad's target";
}

TEST_F(SquadTargetingTest, TheConductorDecidesWhomTheSquadMayFight) {
  Squad& squad = SquadWithMember();
  zyn::Instance& enemy = fixture.world.SpawnHostile(20, {0.0f, 1000.0f, 0.0f, 0.0f});
  EXPECT_FALSE(squad.CanEngage(&enemy)) << "no record";
  EXPECT_FALSE(squad.CanEngage(nullptr));
  // Permission is a record held by the conductor for this squad and this enemy. Clearing the
  // target removes it, so the squad must ask again before it may fight the same enemy.
  ASSERT_TRUE(BattleConductor::Get().RequestEngagement(fixture.object, &enemy, true));
  EXPECT_TRUE(squad.CanEngage(&enemy));
  squad.SetTarget(&enemy, false);
  squad.SetTarget(nullptr, false);
  EXPECT_FALSE(squad.CanEngage(&enemy)) << "leaving the target leaves its record";
}

}  // namespace
