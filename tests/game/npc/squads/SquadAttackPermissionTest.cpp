/*
 * These tests check whether a squad lets one of its members attack, and what the grant or the end
 * of an attack changes in the squad. SquadOf builds the members and a hostile target that the
 * squad has claimed with the conductor. Each test then sets the tuning or the squad's fields so
 * that one rule decides the answer. Tuning changed after the squad is built still counts, since
 * the requests see the new values. A grant also changes the engagement mode, so tests that ask
 * several times set the mode again in between.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

// A squad of `count` members 100 apart on the x axis near a hostile target at (0, 300), which
// the conductor lets the squad fight; approach mode 0 with generous ranges. Without a placement
// record every grant sets mode 1, whose band is generous too.
class SquadAttackPermissionTest : public ::testing::Test {
 protected:
  // The limits start out wide, so a refusal in a test comes from the one value that test tightens
  // or the state it sets.
  SquadAttackPermissionTest() {
    fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackers, 2);
    fixture.block.SetFloat(kBaseAttackRange, 1000.0f);
    fixture.block.SetFloat(kAssaultRange, 1000.0f);
    fixture.block.SetFloat(kLeashDistance, 5000.0f);
    // Seconds here, milliseconds on the clock: a committed grant sets attackModeUntil to now +
    // 20000.
    fixture.block.SetFloat(kAttackTurnSeconds, 20.0f);
    fixture.block.SetFloat(kOrbitEngageLow, 500.0f);  // a grant without a placement turns to mode 1
    fixture.block.SetFloat(kOrbitEngageHigh, 1000.0f);
  }
  // Member i gets id 10 + i and stands at x = 100 * i. Member 0 is 300 from the target, and the
  // ninth member of the largest squad is about 854 away (800 across, 300 along), still inside the
  // 1000 ranges.
  Squad& SquadOf(int32_t count) {
    Squad& squad = fixture.MakeSquad();
    for (int32_t i = 0; i < count; ++i) {
      zyn::Instance* npc = fixture.Npc(10 + static_cast<uint32_t>(i), 100.0f * static_cast<float>(i), 0.0f);
      EXPECT_TRUE(squad.AddMember(npc, false));
      // Membership is set up from both sides: the squad takes the member, then the member's
      // component is given the squad object.
      GetInstanceNpcComponent(npc)->JoinSquad(fixture.object);
    }
    enemy = &fixture.world.SpawnHostile(40, {0.0f, 300.0f, 0.0f, 0.0f});
    // The claim comes before the target is set, so the squad already has the conductor's leave
    // when it turns to the enemy.
    EXPECT_TRUE(BattleConductor::Get().RequestEngagement(fixture.object, enemy, true));
    squad.SetTarget(enemy, false);
    // Set last, so that each test begins in mode 0 whatever the calls above leave behind.
    squad.engagementMode = 0;
    return squad;
  }
  // The result is dereferenced unchecked, so i must be below the count given to SquadOf.
  NpcComponent& Member(const Squad& squad, int32_t i) { return *squad.MemberNpcAt(i); }

  test::SquadFixture fixture;
  zyn::Instance* enemy = nullptr;
};

TEST_F(SquadAttackPermissionTest, CommittedGrantsEngageTheSquadAndFillTheAllowedAttackers) {
  Squad& squad = SquadOf(3);
  // The counters are not reset for the test, so only differences from this copy are compared.
  const SquadFamilyCounts before = GetSquadFamilyCounts();
  // After the target come the attack's own range, whether the spread of the members is asked
  // about, whether the grant is committed, and whether the range check is skipped. Without the
  // commit the answer is yes, but the squad is not engaged and no attacker is counted.
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, false, false)) << "asking only";
  EXPECT_FALSE(squad.engaged);
  EXPECT_EQ(squad.CountAttackers(), 0);
  squad.membersLost = 2;  // of an engagement before
  ASSERT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, true, false));
  EXPECT_TRUE(squad.engaged);
  EXPECT_EQ(squad.attackModeUntil, fixture.world.clock.now + 20000);
  EXPECT_EQ(squad.membersLost, 0) << "a new engagement counts its own losses";
  EXPECT_TRUE(squad.MemberAttackFlag(Member(squad, 0).instance, false));
  ASSERT_TRUE(squad.RequestAttack(Member(squad, 1), enemy, 0.0f, false, true, false));
  EXPECT_EQ(squad.CountAttackers(), 2);
  EXPECT_FALSE(squad.RequestAttack(Member(squad, 2), enemy, 0.0f, false, false, false)) << "two allowed at once";
  // The uncommitted question counts as a grant too: one question and two committed requests make
  // 3, and the third member's request is the single refusal.
  EXPECT_EQ(GetSquadFamilyCounts().attacksGranted - before.attacksGranted, 3u) << "for the main job's squad line";
  EXPECT_EQ(GetSquadFamilyCounts().attacksRefused - before.attacksRefused, 1u);

  // Ending the first attack clears that member's flag and leaves one attacker of the two allowed,
  // which makes room for the third member.
  squad.OnAttackEnded(Member(squad, 0), 1, true);
  EXPECT_FALSE(squad.MemberAttackFlag(Member(squad, 0).instance, false));
  EXPECT_EQ(squad.members[0].lastAttackEndAt, fixture.world.clock.now);
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 2), enemy, 0.0f, false, false, false));
}

TEST_F(SquadAttackPermissionTest, MoreThanSevenRecentAttackersRefuseEvenAHigherLimit) {
  // A limit of 12 is above the eight attackers planted below, so only the fixed cap of seven can
  // refuse the ninth member.
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackers, 12);
  Squad& squad = SquadOf(9);
  for (int32_t i = 0; i < 8; ++i) {
    // An attacker counts by its flag and a recent start time together, so both are written.
    squad.members[i].flags |= SquadMember::kAttacking;
    squad.members[i].attackTime = fixture.world.clock.now;
  }
  EXPECT_FALSE(squad.RequestAttack(Member(squad, 8), enemy, 0.0f, false, false, false));
  // The flags stay set; the age of the attacks alone brings the count to 0.
  fixture.world.clock.now += 6000;
  EXPECT_EQ(squad.CountAttackers(), 0) << "attacks started 6 s ago no longer count";
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 8), enemy, 0.0f, false, false, false));
}

TEST_F(SquadAttackPermissionTest, RefusalsByTheSquadsState) {
  // Each case names either a flag or a time and leaves the other pointer null, so one loop covers
  // both kinds of field.
  struct Case {
    const char* what;
    bool Squad::*flag;
    uint32_t Squad::*time;
  };
  const Case cases[] = {
      {"suspended by script", &Squad::attacksSuspended, nullptr},
      {"disbanded", &Squad::disbanded, nullptr},
      {"held off after a hit", nullptr, &Squad::attackAllowedAt},
      {"before the forget time", nullptr, &Squad::attackLockUntil},
  };
  Squad& squad = SquadOf(2);
  for (const Case& c : cases) {
    if (c.flag != nullptr) squad.*c.flag = true;
    // The largest time lies ahead of the test's clock, so the hold cannot run out during the case.
    if (c.time != nullptr) squad.*c.time = UINT32_MAX;
    EXPECT_FALSE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, false, false)) << c.what;
    if (c.flag != nullptr) squad.*c.flag = false;
    if (c.time != nullptr) squad.*c.time = 0;
    // The same request succeeds once the field is restored, which pins the refusal on that field
    // and gives the next case a squad that may attack. This grant also sets mode 1, so the later
    // cases are judged by that mode's band.
    EXPECT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, false, false)) << c.what << " lifted";
  }
}

TEST_F(SquadAttackPermissionTest, NoLimitsGrantAtOnceAndANonMemberIsRefused) {
  Squad& squad = SquadOf(2);
  zyn::Instance* stranger = fixture.Npc(60, 0.0f, 0.0f);
  EXPECT_FALSE(squad.RequestAttack(*GetInstanceNpcComponent(stranger), enemy, 0.0f, false, false, false));
  // Suspension alone would refuse a real member. Granting the stranger despite it shows that the
  // no-limits flag is looked at before both suspension and membership.
  squad.attacksSuspended = true;
  fixture.block.SetAt<uint32_t>(kBlockStart + kAttackFlags, kNoAttackLimits);
  EXPECT_TRUE(squad.SettingsFlag1());
  EXPECT_TRUE(squad.RequestAttack(*GetInstanceNpcComponent(stranger), enemy, 0.0f, false, false, false))
      << "no limits: granted before anything else is asked";
}

TEST_F(SquadAttackPermissionTest, TheRangeLimitsByModeAndTheCommittedFarLimit) {
  fixture.block.SetFloat(kBaseAttackRange, 100.0f);
  Squad& squad = SquadOf(2);
  // The distance of 300 is weighed against each limit in turn: 100 + 50 refuses, 150 + 100
  // refuses, 250 + 100 grants, and the committed 1.2 * 200 = 240 refuses.
  NpcComponent& near = Member(squad, 0);  // 300 from the target
  EXPECT_FALSE(squad.RequestAttack(near, enemy, 0.0f, false, false, false)) << "mode 0: base 100 + 50";
  EXPECT_TRUE(squad.RequestAttack(near, enemy, 0.0f, false, false, true)) << "range skipped";
  // The grant above moved the squad to mode 1, whose band of 1000 + 100 would let the next request
  // through.
  squad.engagementMode = 0;
  // The base range would now allow 450, so the refusal below can come only from the cap at the
  // assault range, 150 + 100 = 250.
  fixture.block.SetFloat(kBaseAttackRange, 400.0f);
  squad.SetDistances(-1.0f, 150.0f);
  EXPECT_FALSE(squad.RequestAttack(near, enemy, 0.0f, false, false, false)) << "capped at the assault range + 100";
  squad.SetDistances(-1.0f, -1.0f);
  EXPECT_EQ(squad.ringRadiusMax, 1000.0f) << "negative: the tuned assault range";
  squad.engagementMode = 1;
  squad.surroundDistance = 200.0f;
  fixture.block.SetFloat(kOrbitEngageHigh, 250.0f);
  EXPECT_TRUE(squad.RequestAttack(near, enemy, 0.0f, false, false, false)) << "within the band's 250 + 100";
  EXPECT_FALSE(squad.RequestAttack(near, enemy, 0.0f, false, true, false)) << "committed: beyond 1.2 x 200";
  EXPECT_TRUE(squad.RequestAttack(near, enemy, 260.0f, false, true, false)) << "its own range raises the far limit";
}

TEST_F(SquadAttackPermissionTest, AnAttackMayStartOnlyNearTheMembersDestinationAndHoldsTheNextOff) {
  // Two seconds, which become 2000 on the clock. The hold-off is stamped when the last argument of
  // CanStartAttack is true.
  fixture.block.SetFloat(kStartHoldOff, 2.0f);
  Squad& squad = SquadOf(2);
  NpcComponent& npc = Member(squad, 0);
  // The member stands at the origin, so its goal's y is its distance from its destination: 260 is
  // too far, 100 is near enough.
  npc.goalPoint = {0.0f, 260.0f, 0.0f, 0.0f};
  EXPECT_FALSE(squad.CanStartAttack(npc, enemy, true)) << "260 from its destination";
  npc.goalPoint = {0.0f, 100.0f, 0.0f, 0.0f};
  EXPECT_TRUE(squad.CanStartAttack(npc, enemy, true));
  EXPECT_EQ(squad.attackAllowedAt, fixture.world.clock.now + 2000);
  // The goal is still 100 away, so the stamp left by the call before is the only thing that
  // refuses.
  EXPECT_FALSE(squad.CanStartAttack(npc, enemy, false)) << "held off";
}

TEST_F(SquadAttackPermissionTest, SparedPlayersAndInvalidTargetsAreRefused) {
  Squad& squad = SquadOf(2);
  // It stands 200 from the member, well inside the ranges, so distance plays no part in either
  // refusal.
  zyn::Instance* friendNpc = fixture.Npc(61, 0.0f, 200.0f);
  EXPECT_FALSE(squad.RequestAttack(Member(squad, 0), friendNpc, 0.0f, false, false, false)) << "not hostile";
  EXPECT_FALSE(squad.CanStartAttack(Member(squad, 0), friendNpc, false));
}

TEST_F(SquadAttackPermissionTest, ALoneMemberMayNotCloseInOnATargetStandingOnNavigableGround) {
  fixture.block.SetFloat(kLoneCloseInShare, 0.5f);
  fixture.block.SetFloat(kFrontAngleDegrees, 180.0f);  // every side counts as the front
  Squad& squad = SquadOf(3);
  // Both companions are moved far off, which leaves 1 of 3 near the target: 0.33, below the 0.5
  // asked. Bringing one back to y = 100 makes it 2 of 3, or 0.67.
  Member(squad, 1).instance->position = {2000.0f, 0.0f, 0.0f, 0.0f};
  Member(squad, 2).instance->position = {3000.0f, 0.0f, 0.0f, 0.0f};
  test::FakeNavigation nav;
  // Declared after nav, so it is destroyed first and the fake outlives its use.
  test::UseFakeNavigation use(nav);
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, true, false, false)) << "no navigable ground";
  squad.engagementMode = 0;
  // Every point now counts as navigable just where it is, the target's position included.
  nav.nearestNavigable = [](const zyn::Vector3& point) { return point; };
  EXPECT_FALSE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, true, false, false)) << "1 of 3 near, 0.5 asked";
  squad.engagementMode = 0;
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, false, false)) << "spread not asked";
  squad.engagementMode = 0;
  Member(squad, 1).instance->position = {0.0f, 100.0f, 0.0f, 0.0f};
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, true, false, false)) << "2 of 3 near";
}

TEST_F(SquadAttackPermissionTest, InAssaultAMemberOffTheTargetsFrontIsSentToStandInFrontWhenItCan) {
  fixture.block.SetFloat(kFrontAngleDegrees, 45.0f);
  fixture.block.SetFloat(kFrontDistance, 200.0f);
  Squad& squad = SquadOf(3);
  NpcComponent& npc = Member(squad, 0);
  const zyn::Vector3 facing = npc.AimDirection(enemy, -1);
  // With a zero direction both test positions below would fall on the target itself and the check
  // would mean nothing.
  ASSERT_GT(zyn::Dot3(facing, facing), 0.0f);
  // A quarter turn in the ground plane, for example (0, -1) to (1, 0). At 90 degrees it lies well
  // outside the 45 allowed for the front.
  const zyn::Vector3 side = {-facing.y, facing.x, 0.0f, 0.0f};
  test::FakeNavigation nav;
  test::UseFakeNavigation use(nav);
  nav.nearestNavigable = [](const zyn::Vector3& point) { return point; };
  npc.instance->position = {enemy->position.x + 200.0f * facing.x, enemy->position.y + 200.0f * facing.y, 0.0f, 0.0f};
  EXPECT_TRUE(squad.CheckAttackPosition(npc, enemy)) << "in front";
  npc.instance->position = {enemy->position.x + 200.0f * side.x, enemy->position.y + 200.0f * side.y, 0.0f, 0.0f};
  EXPECT_FALSE(squad.CheckAttackPosition(npc, enemy)) << "at its side, with ground to stand on in front";
  // With no function set, the fake finds no navigable ground, so the member has no place in front
  // to be sent to.
  nav.nearestNavigable = nullptr;
  EXPECT_TRUE(squad.CheckAttackPosition(npc, enemy)) << "no ground in front: the side will do";
  squad.engagementMode = 1;
  nav.nearestNavigable = [](const zyn::Vector3& point) { return point; };
  EXPECT_TRUE(squad.CheckAttackPosition(npc, enemy)) << "only the assault asks for the front";
}

TEST_F(SquadAttackPermissionTest, AnAttackEndSendsTheMembersToAPendingDestinationAgain) {
  Squad& squad = SquadOf(2);
  squad.engagementMode = 1;  // the flank approach: far from the point, the point itself
  ASSERT_TRUE(squad.destinationPending) << "the target's position was requested";
  // Written by hand instead of through RequestDestination, so the members are not moved yet and
  // only the attack's end can send them there.
  squad.requestedDestination = {0.0f, 900.0f, 0.0f, 0.0f};
  squad.destinationPending = false;
  squad.OnAttackEnded(Member(squad, 1), 2, true);
  EXPECT_EQ(Member(squad, 0).goalPoint.y, 300.0f) << "nothing pending: the members keep their places";
  squad.destinationPending = true;
  squad.OnAttackEnded(Member(squad, 1), 2, true);
  EXPECT_EQ(Member(squad, 0).goalPoint.y, 900.0f);
  EXPECT_EQ(Member(squad, 1).goalPoint.y, 900.0f);
}

TEST_F(SquadAttackPermissionTest, AnAttackEndOfKindFourInAssaultClearsTheMoveParameter) {
  Squad& squad = SquadOf(2);
  squad.destinationPending = false;  // a pending destination sent again would re-seat the ring
  // Any slot but -1 would do, since -1 means none. Clearing takes all three together: mode 0, an
  // end of kind 4, and the last argument true.
  squad.members[0].slot = 3;
  squad.members[1].slot = 5;
  squad.OnAttackEnded(Member(squad, 1), 2, true);
  EXPECT_EQ(squad.members[1].slot, 5);
  squad.OnAttackEnded(Member(squad, 0), 4, false);
  EXPECT_EQ(squad.members[0].slot, 3) << "not stamped";
  squad.OnAttackEnded(Member(squad, 0), 4, true);
  EXPECT_EQ(squad.members[0].slot, -1);
}

TEST_F(SquadAttackPermissionTest, OnAHoldWaypointEveryRequestIsRefusedEvenWithoutLimits) {
  ::test::AiUnit unit{12, "waypoints 0 0 0 0 100 0 0 200 0 0\n"};
  // Loaded into stream slot 3, the same slot that the registration on the next line passes along.
  unit.Load(3);
  zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
  // This flag otherwise grants a request at once, so the refusal shows that the hold waypoint is
  // asked about even earlier.
  fixture.block.SetAt<uint32_t>(kBlockStart + kAttackFlags, kNoAttackLimits);
  Squad& squad = SquadOf(2);
  squad.waypointSet = {12, 0};
  squad.waypointMode = 1;
  squad.waypointIndex = 1;
  EXPECT_TRUE(squad.IsOnHoldWaypoint());
  EXPECT_FALSE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, false, false));
  EXPECT_FALSE(squad.CanStartAttack(Member(squad, 0), enemy, false));
  // The set has three points, nodes 0 to 2, so index 3 names none and the squad no longer counts
  // as holding.
  squad.waypointIndex = 3;
  EXPECT_FALSE(squad.IsOnHoldWaypoint()) << "no such node";
  EXPECT_TRUE(squad.RequestAttack(Member(squad, 0), enemy, 0.0f, false, false, false));
  // The registration points into the local unit, so it is dropped before that unit goes out of
  // scope. The checks above are EXPECTs, which do not return early and skip this line.
  zyn::ClearLoadedAiData();
}

}  // namespace
