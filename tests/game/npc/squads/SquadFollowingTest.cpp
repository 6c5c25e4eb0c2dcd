/*
 * Runs a squad's target step against a scripted navigation and a clock set by hand. The fixture
 * builds three members and a hostile target; tests then change reach, sight, goals or time and
 * call UpdateTarget, which may drop the target or send the members to a new destination. Times are
 * checked in milliseconds while the tunings are in seconds. Order matters: tunings are written
 * before the step that reads them, and members are put in place again after an update has sent
 * them off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

// An eighth of a turn, pi / 4 in radians: the offset of the flank from the direction in which the
// squad stands as seen from its target.
constexpr float kFlankTurn = 0.7853982f;

// A squad of three members near the origin after a hostile target at (0, 1500): how it keeps
// the target, and when its members' readiness sends it after the target again.
class SquadFollowingTest : public ::testing::Test {
 protected:
  SquadFollowingTest() {
    // The player list is shared by the whole process, so it is emptied before and after each test
    // to keep players of one test out of the next.
    zyn::GetPlayerList().Clear();
    fixture.block.SetFloat(kLeashDistance, 5000.0f);
    // Seconds: 10 here appears as 10000 ms in the next destination update of a squad that has
    // never seen its target.
    fixture.block.SetFloat(kSeenUpdateMax, 10.0f);
    fixture.block.SetFloat(kUnseenUpdateMin, 3.0f);
    fixture.block.SetFloat(kShortenedUpdate, 2.0f);
    fixture.block.SetFloat(kOrbitEngageLow, 300.0f);
    fixture.block.SetFloat(kOrbitEngageHigh, 400.0f);
  }
  ~SquadFollowingTest() override { zyn::GetPlayerList().Clear(); }

  Squad& SquadOfThree() {
    Squad& squad = fixture.MakeSquad();
    for (uint32_t i = 0; i < 3; ++i) {
      // Members get the ids 10 to 12 and stand at x = 0, 50 and 100.
      npcs.push_back(GetInstanceNpcComponent(fixture.Npc(10 + i, 50.0f * static_cast<float>(i), 0.0f)));
      // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
      // this method returns a reference.
      EXPECT_TRUE(squad.AddMember(npcs.back()->instance, false));
    }
    enemy = &fixture.world.SpawnHostile(40, {0.0f, 1500.0f, 0.0f, 0.0f});
    // The target starts unlocked, so failing reach can lose it. Tests that need it kept lock it
    // themselves.
    squad.SetTarget(enemy, false);
    return squad;
  }
  // Every member stands at its goal.
  void AllInPlace() {
    // With the goal on the member's own position the remaining distance is zero, whatever arrival
    // radius applies. An update that sends the members off gives them new goals, so this has to be
    // called again afterwards.
    for (NpcComponent* npc : npcs) npc->goalPoint = npc->instance->position;
  }
  void SeeTarget() {
    const zyn::Vector3 at = enemy->position;
    // One member's sight is enough for the squad. The sense is recorded at the enemy's current
    // position, so moving the enemy later separates it from what was seen.
    npcs[0]->senses.Sense(enemy, SenSys::kSenseSeen, 10.0f, &at, 0, false, true, 0);
  }
  // A reference into the world's clock: assigning to it moves time for the squad as well.
  uint32_t& Now() { return fixture.world.clock.now; }

  test::SquadFixture fixture;
  test::FakeSquadNavigation nav;
  // Declared after nav, so it is built from a finished object and destroyed before nav goes away.
  test::UseFakeSquadNavigation useNav{nav};
  std::vector<NpcComponent*> npcs;
  zyn::Instance* enemy = nullptr;
};

TEST_F(SquadFollowingTest, AnUnlockedTargetMostMembersCannotReachIsLostAtTheNextReachCheck) {
  Squad& squad = SquadOfThree();
  // The callback marks members that fail to reach the target. One of three fails here, which
  // leaves a majority.
  nav.unreachable = [&](NpcComponent& npc) { return &npc == npcs[0]; };
  const uint32_t start = Now();
  ASSERT_EQ(squad.UpdateTarget(0.033f), enemy) << "two of three reach it";
  EXPECT_EQ(squad.lastReachCheck, start);

  nav.unreachable = [&](NpcComponent& npc) { return &npc != npcs[2]; };
  // Two of three fail now, but at 749 ms the last reach check still counts, so the changed answer
  // is not asked for yet.
  Now() = start + 749;
  EXPECT_EQ(squad.UpdateTarget(0.033f), enemy) << "checked less than 750 ms ago";
  squad.SetTarget(enemy, true);
  Now() = start + 750;
  EXPECT_EQ(squad.UpdateTarget(0.033f), enemy) << "a locked target is kept whoever reaches it";
  // The clock has not moved since the locked step, and still the check runs now: a step with a
  // locked target leaves the reach check due.
  squad.targetLocked = false;
  EXPECT_EQ(squad.UpdateTarget(0.033f), nullptr) << "one of three is no majority";
  EXPECT_EQ(squad.Target(), nullptr);
  EXPECT_EQ(squad.engagementMode, Squad::kModeWait);
}

TEST_F(SquadFollowingTest, TheProtectedFlagFollowsThePlayersStandingWhileTheTargetIsKept) {
  Squad& squad = SquadOfThree();
  zyn::Instance& player = fixture.world.AddInstance(41, {0.0f, 900.0f, 0.0f, 0.0f});
  player.flags |= zyn::Instance::kPlayerFlag;
  ASSERT_NE(zyn::GetPlayerList().CreatePlayer(player), nullptr);
  squad.SetTarget(&player, true);
  squad.UpdateTarget(0.033f);
  EXPECT_FALSE(squad.targetProtected);
  // The standing changes without another SetTarget, so the flag has to be worked out again in the
  // target step and not just when the target is chosen.
  zyn::Player::Of(&player)->npcEngagementState = zyn::Player::kNpcEngagementProtected;
  squad.UpdateTarget(0.033f);
  EXPECT_TRUE(squad.targetProtected);
  // The player's standing stays protected. The flag clears because the target is now an NPC.
  squad.SetTarget(enemy, true);
  squad.UpdateTarget(0.033f);
  EXPECT_FALSE(squad.targetProtected) << "an NPC target is never protected";
}

TEST_F(SquadFollowingTest, InAssaultMembersInPlaceBringTheUpdateForwardAndTakeItWhileTheTargetIsInSight) {
  fixture.block.SetFloat(kBaseAttackRange, 10.0f);  // too far to assault: the members go to the point
  Squad& squad = SquadOfThree();
  squad.engagementMode = Squad::kModeClose;
  const uint32_t start = Now();
  squad.UpdateTarget(0.033f);
  ASSERT_EQ(squad.lastDestinationUpdate, start);
  ASSERT_EQ(squad.nextDestinationUpdate, start + 10000) << "never seen: the longest interval";

  Now() = start + 100;
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.nextDestinationUpdate, start + 10000) << "on their way: nothing changes";
  // Being in place shortens the wait but does not end it: at 100 ms the next update moves from
  // 10000 to 100 + 2000 = 2100 ms after the start.
  AllInPlace();
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start) << "in place, but the target was never seen";
  EXPECT_EQ(squad.nextDestinationUpdate, start + 100 + 2000) << "brought forward to the shortened update";

  SeeTarget();
  // The sight check at 750 renews the time of the last sighting, from which the 50 ms and 850 ms
  // below are counted.
  Now() = start + 750;  // the sight check
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start + 750);
  EXPECT_EQ(squad.nextDestinationUpdate, start + 1500);
  Now() = start + 800;
  // The moved enemy makes the new destination recognisable: x = 300 can come from an update at 800
  // but not from the earlier ones.
  enemy->position.x = 300.0f;
  AllInPlace();
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start + 800) << "in place and seen 50 ms ago: at once";
  EXPECT_EQ(squad.requestedDestination.x, 300.0f);

  Now() = start + 1600;  // seen 850 ms ago, and out of sight of what was seen
  // The enemy is put far from where it was last sensed, so the sight check at this step cannot
  // renew the sighting. Otherwise its age would fall back to zero and the members would go at
  // once.
  enemy->position.x = 2500.0f;
  AllInPlace();
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start + 800) << "seen too long ago to go at once";
}

TEST_F(SquadFollowingTest, OnTheFlankMembersInPlacePlanTheFlankAnewAndForceTheUpdate) {
  fixture.block.SetFloat(kModeOneInPlace, 0.5f);
  Squad& squad = SquadOfThree();
  ASSERT_EQ(squad.engagementMode, Squad::kModeWait);
  squad.UpdateTarget(0.033f);
  const uint32_t start = Now();
  // The object moves between the two updates so that the new plan has a new direction to work
  // from: object minus target is (1500, 0), the pair handed to FastAtan2 below.
  fixture.object->position = {1500.0f, 1500.0f, 0.0f, 0.0f};  // east of the target now
  Now() = start + 100;
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.lastDestinationUpdate, start) << "not in place";
  AllInPlace();
  squad.UpdateTarget(0.033f);
  // In the close mode an unseen target merely brought the update forward. Here members in place
  // are enough to run it.
  EXPECT_EQ(squad.lastDestinationUpdate, start + 100) << "forced though never seen";
  const float away = zyn::FastAtan2(1500.0f, 0.0f);
  EXPECT_NEAR(squad.surroundAngle, away + kFlankTurn, 1e-5f) << "the flank from where the squad stands";
}

TEST_F(SquadFollowingTest, InTheOrbitMembersInPlaceAdvanceTheOrbitOnceItsHoldIsOver) {
  fixture.block.SetFloat(kModeTwoInPlace, 0.5f);
  // Four updates per turn give a step of 2 pi / 4, so an angle of 1.0 becomes 1.0 + pi / 2.
  fixture.block.SetAt<int32_t>(kBlockStart + kOrbitUpdatesPerTurn, 4);
  Squad& squad = SquadOfThree();
  squad.engagementMode = Squad::kModeWide;
  squad.UpdateTarget(0.033f);
  const uint32_t start = Now();
  // Set after the first update, which may choose an angle of its own, so the step below is
  // measured from a known value.
  squad.orbitAngle = 1.0f;
  squad.orbitHoldUntil = start + 500;
  Now() = start + 100;
  AllInPlace();
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.orbitAngle, 1.0f) << "holding";
  EXPECT_EQ(squad.lastDestinationUpdate, start);
  // The hold ends at its own time stamp: 500 ms is already free, not 501.
  Now() = start + 500;
  AllInPlace();
  squad.UpdateTarget(0.033f);
  EXPECT_NEAR(squad.orbitAngle, 1.0f + 0.5f * zyn::kPi, 1e-5f) << "a quarter of a turn of four updates";
  EXPECT_EQ(squad.lastDestinationUpdate, start + 500) << "the orbit's step forces the update";

  squad.repositionCount = 2;
  // The share in place is raised to all members while two goals are put far away. One of three
  // would miss that share, so the advance must come from the count of two repositions.
  fixture.block.SetFloat(kModeTwoInPlace, 1.0f);
  npcs[1]->goalPoint = {9000.0f, 0.0f, 0.0f, 0.0f};
  npcs[2]->goalPoint = {9000.0f, 0.0f, 0.0f, 0.0f};
  npcs[0]->goalPoint = npcs[0]->instance->position;
  Now() = start + 600;
  const float before = squad.orbitAngle;
  squad.UpdateTarget(0.033f);
  EXPECT_NE(squad.orbitAngle, before) << "twice repositioned: one member in place is enough";
}

TEST_F(SquadFollowingTest, ACandidateOutOfTheMembersTunedReachIsNoValidTarget) {
  NpcComponent& loner = *GetInstanceNpcComponent(fixture.Npc(30, 0.0f, 0.0f));
  zyn::Instance& far = fixture.world.SpawnHostile(41, {0.0f, 900.0f, 0.0f, 0.0f});
  nav.unreachable = [](NpcComponent&) { return true; };
  ASSERT_GE(loner.npcData->extraReachRadius, 0.0f);
  // A radius of zero still has reach tested, and the navigation says no. A negative radius
  // switches the test off, so the same candidate passes below.
  EXPECT_FALSE(IsValidSquadMemberTarget(loner, far));
  fixture.world.data.Data().extraReachRadius = -1.0f;
  EXPECT_TRUE(IsValidSquadMemberTarget(loner, far)) << "no reach tuned: no reach test";
  fixture.world.data.Data().extraReachRadius = 0.0f;
  Squad& squad = SquadOfThree();
  // JoinSquad ties the NPC itself to the squad object, through which its squad's target is found.
  // Navigation still reports everything as unreachable, so the target can pass on no other ground.
  npcs[0]->JoinSquad(fixture.object);
  EXPECT_TRUE(IsValidSquadMemberTarget(*npcs[0], *squad.Target())) << "the squad's target is always valid";
}

TEST_F(SquadFollowingTest, TheAlertsHoldEndsWithALiveTargetOrOnceItLapses) {
  fixture.block.SetFloat(kAlertLapse, 2.0f);
  Squad& squad = fixture.MakeSquad();
  squad.alerted = true;
  squad.alertTime = Now();
  squad.LapseAlert();
  EXPECT_TRUE(squad.alerted);
  zyn::Instance& enemy2 = fixture.world.SpawnHostile(41, {0.0f, 100.0f, 0.0f, 0.0f});
  // The handle is written directly and the clock stands still, so neither SetTarget nor the lapse
  // time can be what ends the alert.
  squad.target = enemy2.handle;
  squad.LapseAlert();
  EXPECT_FALSE(squad.alerted) << "a live target ends the idle hold";
}

TEST_F(SquadFollowingTest, TheStepRunsTheAttackModeWhileEngagedAndElseKeepsTheCalmPoint) {
  fixture.block.SetFloat(kTurnEndLock, 1.0f);
  // Long enough that this squad without members is not removed as empty during the two steps.
  fixture.block.SetFloat(kEmptyLifetime, 100.0f);
  Squad& squad = fixture.MakeSquad();
  fixture.object->position = {5.0f, 6.0f, 0.0f, 0.0f};
  squad.Update(0.033f);
  EXPECT_EQ(squad.calmPoint.x, 5.0f);
  EXPECT_EQ(squad.calmPoint.y, 6.0f);
  squad.engaged = true;
  fixture.object->position = {50.0f, 60.0f, 0.0f, 0.0f};
  squad.Update(0.033f);
  EXPECT_FALSE(squad.engaged) << "engaged without a target: the attack mode ends";
  EXPECT_EQ(squad.attackLockUntil, Now() + 1000);
  // The step began engaged, so it leaves the calm point alone even though the engagement ends
  // within it. The object's new place would be stored by a later calm step.
  EXPECT_EQ(squad.calmPoint.x, 5.0f) << "not while engaged";
}

}  // namespace
