/*
 * Exercises how squads take turns attacking a shared target and how a squad paces, counts and
 * judges its own members. Tests drive a squad through calls such as TryEngage, RequestAttack and
 * UpdateAttackMode, then read its public fields and the claims that BattleConductor holds for the
 * target. Time comes from the fixture world's clock, which tests move by hand, so deadlines can be
 * checked to the millisecond. Several tests write to the tuning block after the squad is made and
 * expect the change to count, so the block has to outlive the squad's use of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using namespace squad_settings;

// Sets the current profile's difficulty for one C++ scope and puts the earlier value back at the
// end, also when a failed ASSERT returns early. Without that, a test would leave its difficulty to
// those that run after it in the same process.
class DifficultyScope {
 public:
  explicit DifficultyScope(int32_t difficulty)
      : saved_(zyn::PlayerProfileManager::GetCurrentProfile().GetDifficulty()) {
    zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(difficulty);
  }
  ~DifficultyScope() { zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(saved_); }

 private:
  int32_t saved_;
};

// A squad fixture with a target, more squad objects on demand and NPC members.
class SquadEngagementTest : public ::testing::Test {
 protected:
  // The target stands at the origin and the squad object is moved 1000 away on x, so for anything
  // placed on the x axis its x is also its distance to the target.
  SquadEngagementTest() : target(fixture.world.AddInstance(800, {0.0f, 0.0f, 0.0f, 0.0f})) {
    fixture.object->position = {1000.0f, 0.0f, 0.0f, 0.0f};
  }
  ~SquadEngagementTest() override {
    // SquadFixture destroys the user data of its own object only, so the squads made by OtherSquad
    // are taken down here. A destructor body runs before the members go, so the world and its
    // objects still exist.
    for (zyn::Instance* object : others) zyn::DestroyUserDataComponent(*object);
  }

  // Unlike the fixture's own MakeSquad, this gives the squad its target, which TryEngage falls
  // back on when it is passed null.
  Squad& MakeSquad() {
    Squad& squad = fixture.MakeSquad();
    squad.target = target.handle;
    return squad;
  }
  /// Another squad from the same tuning block, its object at `position`.
  Squad& OtherSquad(uint32_t id, const zyn::Vector3& position) {
    zyn::Instance& object = fixture.world.AddInstance(id, position);
    zyn::GetObjectComponent(&object)->familyId = kSquadFamily;
    SquadSettings settings;
    const char* why = nullptr;
    EXPECT_TRUE(SquadSettings::Read(fixture.block.Record(), &settings, &why));
    auto* squad = new Squad(object, settings);
    // Nothing here deletes the squad: it is handed to the object's user data component, which the
    // test's destructor destroys by way of the others list.
    zyn::GetOrCreateUserDataComponent(object).Push(squad);
    squad->target = target.handle;
    others.push_back(&object);
    return *squad;
  }
  NpcComponent* Member(Squad& squad, uint32_t id, float x, float y) {
    zyn::Instance* instance = fixture.Npc(id, x, y);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a pointer.
    EXPECT_TRUE(squad.AddMember(instance, false));
    return GetInstanceNpcComponent(instance);
  }
  // Returned by reference so that tests can advance or set the clock. It counts milliseconds,
  // while the tuning block holds seconds: a turn of 4.0 ends at start + 4000.
  uint32_t& Now() { return fixture.world.clock.now; }

  // Has to be declared before target, whose initializer adds an instance to fixture.world; members
  // are initialized in declaration order, whatever the constructor's list says.
  test::SquadFixture fixture;
  zyn::Instance& target;
  std::vector<zyn::Instance*> others;
  test::FakeSquadNavigation nav;
  // Declared after nav, so it is destroyed first and lets go of the fake while the fake still
  // exists.
  test::UseFakeSquadNavigation useNav{nav};
};

// The value for the difficulty is added to the base: 3 on normal, 3 + 1 = 4 on easy and 3 + 9 = 12
// on hard. The fixed limit of eight is not part of AttackerCap; it shows only when RequestAttack
// refuses the ninth member.
TEST_F(SquadEngagementTest, TheAttackerCapGrowsWithTheDifficultyButNeverPastEight) {
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackers, 3);
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackersEasy, 1);
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackersHard, 9);
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  for (uint32_t i = 0; i < 9; ++i) npcs.push_back(Member(squad, 10 + i, 0.0f, 100.0f * static_cast<float>(i)));
  {
    DifficultyScope normal(1);
    EXPECT_EQ(squad.AttackerCap(), 3);
  }
  {
    DifficultyScope easy(0);
    EXPECT_EQ(squad.AttackerCap(), 4);
  }
  // Stays open to the end of the test, since the requests below need the cap of 12 to show that
  // something else stops them.
  DifficultyScope hard(2);
  EXPECT_EQ(squad.AttackerCap(), 12);
  for (uint32_t i = 0; i < 7; ++i) ASSERT_TRUE(squad.RequestAttack(*npcs[i], &target, true)) << i;
  EXPECT_TRUE(squad.RequestAttack(*npcs[7], &target, false)) << "7 attack: room for one more";
  // The call above with false only asked and took no place; this one commits, which makes the
  // member the eighth attacker.
  EXPECT_TRUE(squad.RequestAttack(*npcs[7], &target, true));
  EXPECT_FALSE(squad.RequestAttack(*npcs[8], &target, false)) << "the cap is 12 but 8 attack already";
  Now() += 6000;
  EXPECT_TRUE(squad.RequestAttack(*npcs[8], &target, false)) << "after 6 s the grants no longer count";
}

TEST_F(SquadEngagementTest, TheFirstCommittedAttackStartsTheAttackModeThatEndsWhenItsTurnIsOverAndAnotherWaits) {
  fixture.block.SetFloat(kAttackTurnSeconds, 4.0f);
  fixture.block.SetFloat(kTurnEndLock, 2.0f);
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackers, 3);
  Squad& squad = MakeSquad();
  NpcComponent* npc = Member(squad, 10, 900.0f, 0.0f);
  NpcComponent* second = Member(squad, 11, 900.0f, 50.0f);
  // A leftover count, so that the zero expected below proves the reset that comes with a new
  // attack mode.
  squad.attacksThisRound = 3;
  EXPECT_TRUE(squad.RequestAttack(*npc, &target, false));
  EXPECT_FALSE(squad.engaged) << "asking commits nothing";
  const uint32_t start = Now();
  ASSERT_TRUE(squad.RequestAttack(*npc, &target, true));
  EXPECT_TRUE(squad.engaged);
  EXPECT_EQ(squad.attackModeUntil, start + 4000);
  EXPECT_EQ(squad.attacksThisRound, 0);
  EXPECT_NE(squad.MemberEntry(npc->instance)->flags & SquadMember::kAttacking, 0);
  EXPECT_EQ(squad.MemberEntry(npc->instance)->attackTime, start);
  Now() += 1000;
  EXPECT_TRUE(squad.RequestAttack(*second, &target, true));
  EXPECT_EQ(squad.attackModeUntil, start + 4000) << "a later commit keeps the turn's end";

  // The turn ended at start + 4000, but the two commits are only 5000 and 4000 ms old and still
  // count as attacks. The pause set next must therefore survive the update.
  Now() = start + 5000;
  squad.attackResetTime = Now() + 500;
  squad.UpdateAttackMode();
  EXPECT_TRUE(squad.engaged) << "nobody waits on the target: the mode goes on";
  EXPECT_EQ(squad.attackResetTime, Now() + 500) << "members still attack: the pause stays";

  Squad& waiting = OtherSquad(901, {2000.0f, 0.0f, 0.0f, 0.0f});
  Member(waiting, 20, 2000.0f, 0.0f);
  // The refused call also enters the squad as waiting on the target, and it is this waiting
  // claimant that lets the next update end the overdue turn.
  EXPECT_FALSE(waiting.TryEngage(&target)) << "one claimant engages at a time";
  ASSERT_EQ(BattleConductor::Get().CountWaiting(&target), 1u);
  test::SquadRecorders recorders;
  squad.UpdateAttackMode();
  EXPECT_EQ(recorders.barks.kinds, (std::vector<uint32_t>{kSquadBarkEngagementGivenUp}));
  EXPECT_FALSE(squad.engaged);
  EXPECT_EQ(squad.engagementMode, 1);
  // The lock runs from the update that ends the mode, not from the planned end of the turn: with
  // Now() at start + 5000 it lasts until start + 7000, not start + 6000.
  EXPECT_EQ(squad.attackLockUntil, Now() + 2000);
  EXPECT_EQ(BattleConductor::Get().FindClaimant(fixture.object, BattleConductor::Get().FindRecord(&target)), -1)
      << "it left the target's record";
  EXPECT_FALSE(squad.RequestAttack(*npc, &target, false)) << "locked after its turn";
  EXPECT_TRUE(waiting.TryEngage(&target)) << "the waiting squad takes its turn";
  const uint32_t lock = squad.attackLockUntil;
  // Ending the mode a second time would set the lock to the new time plus 2000, 10 ms past the
  // saved value, so this small step is enough to expose it.
  Now() += 10;
  squad.UpdateAttackMode();
  EXPECT_EQ(squad.attackLockUntil, lock) << "an attack mode that is off does not end again";
  EXPECT_EQ(recorders.barks.kinds.size(), 1u);
}

TEST_F(SquadEngagementTest, TheNpcCodeEngagesThroughTheSquadAndEachAttackModeBegunIsCounted) {
  fixture.block.SetAt<int32_t>(kBlockStart + kMaxAttackers, 2);
  Squad& squad = MakeSquad();
  NpcComponent* npc = Member(squad, 10, 900.0f, 0.0f);
  zyn::Instance& plain = fixture.world.AddInstance(801, {});
  EXPECT_FALSE(GetNpcSquads().TryEngage(plain, &target)) << "no squad";
  EXPECT_TRUE(GetNpcSquads().TryEngage(*fixture.object, nullptr)) << "its own target";
  // Read after the TryEngage above, so the difference covers the two commits alone; the second
  // finds the attack mode running and adds nothing.
  const uint32_t before = GetSquadFamilyCounts().engagements;
  ASSERT_TRUE(squad.RequestAttack(*npc, &target, true));
  ASSERT_TRUE(squad.RequestAttack(*npc, &target, true));
  EXPECT_EQ(GetSquadFamilyCounts().engagements, before + 1) << "one attack mode begun";
}

TEST_F(SquadEngagementTest, ARemovedSquadGivesUpItsPlaceOnTheTarget) {
  Squad& squad = MakeSquad();
  Squad& waiting = OtherSquad(901, {2000.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(squad.TryEngage(nullptr));
  EXPECT_FALSE(waiting.TryEngage(nullptr));
  // The flag must be set before SquadFamilyInit, which is expected to leave no squad on an object
  // marked this way. After that the squad reference is dead, so the claim is looked up by the
  // object.
  zyn::GetObjectComponent(fixture.object)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  SquadFamilyInit(fixture.object, nullptr);
  ASSERT_EQ(GetSquadOfInstance(fixture.object), nullptr);
  EXPECT_EQ(BattleConductor::Get().FindClaimant(fixture.object, BattleConductor::Get().FindRecord(&target)), -1);
  EXPECT_TRUE(waiting.TryEngage(nullptr)) << "the waiting squad takes the freed place at once";
}

TEST_F(SquadEngagementTest, AResetPauseLapsesWhenNobodyAttacks) {
  Squad& squad = MakeSquad();
  NpcComponent* npc = Member(squad, 10, 900.0f, 0.0f);
  ASSERT_TRUE(squad.RequestAttack(*npc, &target, true));
  Now() += 6000;
  squad.attackResetTime = Now() + 500;
  // Moves the end of the turn into the future, so the update does not deal with a finished turn.
  // The only commit is 6000 ms old and no longer counts, and that alone clears the pause.
  squad.attackModeUntil = Now() + 1000;
  squad.UpdateAttackMode();
  EXPECT_EQ(squad.attackResetTime, 0u);
}

TEST_F(SquadEngagementTest, WaitingSquadsYieldToTheNearestAndARecentHitHoldsTheSquadBack) {
  Squad& near = MakeSquad();  // at 1000
  Member(near, 10, 1000.0f, 0.0f);
  Squad& first = OtherSquad(901, {5000.0f, 0.0f, 0.0f, 0.0f});
  Squad& far = OtherSquad(902, {3000.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(first.TryEngage(nullptr)) << "a new record takes its first claimant as active";
  EXPECT_TRUE(first.CanEngage(&target));
  EXPECT_FALSE(far.TryEngage(&target));
  EXPECT_TRUE(BattleConductor::Get().IsWaiting(far.owner, &target));
  EXPECT_FALSE(near.TryEngage(&target)) << "one engages at a time";
  Now() += 9000;  // the active claim lapses: a request may take its place
  // far stands at 3000 and near, refused a moment ago and so waiting too, at 1000. The lapsed
  // place is left for near, and far stays in the queue.
  EXPECT_FALSE(far.TryEngage(&target)) << "two wait: the farther yields";
  EXPECT_TRUE(BattleConductor::Get().IsWaiting(far.owner, &target));
  EXPECT_TRUE(near.TryEngage(&target)) << "the nearest takes the lapsed place";
  EXPECT_FALSE(BattleConductor::Get().IsWaiting(near.owner, &target));

  fixture.block.SetFloat(kAlertDuration, 2.0f);
  near.alertSource = target.handle;
  near.alertTime = Now();
  EXPECT_TRUE(near.IsAlertHold());
  EXPECT_FALSE(near.CanEngage(&target));
  EXPECT_FALSE(near.RequestAttack(*near.MemberNpcAt(0), &target, false));
  // Exactly the 2.0 s of kAlertDuration, so the hold is already over at its end time. The claim
  // near won 2000 ms ago still stands, which is why CanEngage turns true without a new request.
  Now() += 2000;
  EXPECT_FALSE(near.IsAlertHold());
  EXPECT_TRUE(near.CanEngage(&target));
  near.alertSource = {0, 0};
  EXPECT_FALSE(near.IsAlertHold()) << "a gone alert source holds nothing";
  // Null means no target to CanEngage, whereas TryEngage takes it as the squad's own target and
  // fails only once that is gone too.
  EXPECT_FALSE(near.CanEngage(nullptr));
  near.target = {0, 0};
  EXPECT_FALSE(near.TryEngage(nullptr)) << "no target of its own";
}

TEST_F(SquadEngagementTest, TheEngagementModeFollowsTheRecordsModeAndTheModifiers) {
  struct Case {
    uint8_t mode;
    uint8_t modifierA;
    uint8_t modifierB;
    uint32_t members;
    float distance;
    uint8_t expected;
  };
  // Modifier B turns a result of 2 into 0, and modifier A does the same to a result of 1. Mode 3
  // picks by situation: 2 at distance 650, 1 with seven members close by, and 0 with three members
  // close by. Mode 0 stays 0.
  const Case cases[] = {
      {2, 0, 0, 1, 100.0f, 2}, {2, 0, 1, 1, 100.0f, 0}, {1, 0, 0, 1, 100.0f, 1}, {1, 1, 0, 1, 100.0f, 0},
      {3, 0, 0, 1, 650.0f, 2},  {3, 0, 1, 1, 650.0f, 0}, {3, 0, 0, 7, 100.0f, 1}, {3, 1, 0, 7, 100.0f, 0},
      {3, 0, 0, 3, 100.0f, 0},  {0, 1, 1, 1, 100.0f, 0},
  };
  fixture.block.SetFloat(kRepositionLow, 600.0f);  // mode 3 keeps its distance from 650
  Squad& squad = MakeSquad();
  EXPECT_EQ(squad.EngagementMode(&target), 1) << "no squad data record";
  SquadDataRecord record{};
  record.kind = kSquadDataRecordKind;
  // The loop below changes record.mode after this call and expects the answer to follow, so the
  // squad reads the record in place and the record must stay alive while the squad is asked.
  squad.AttachData(record, 0);
  for (uint32_t i = 0; i < 7; ++i) Member(squad, 10 + i, 0.0f, 0.0f);
  ASSERT_TRUE(squad.TryEngage(&target));
  for (const Case& c : cases) {
    record.mode = c.mode;
    fixture.block.SetByte(kModeModifierA, c.modifierA);
    fixture.block.SetByte(kModeModifierB, c.modifierB);
    // Overwrites the count only; the seven entries added above stay in place, so a case must not
    // ask for more than seven members.
    squad.memberCount = static_cast<int32_t>(c.members);
    fixture.object->position = {c.distance, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(squad.EngagementMode(&target), c.expected)
        << "mode " << int{c.mode} << " modifiers " << int{c.modifierA} << int{c.modifierB} << " members " << c.members;
  }
  // Gives up the claim won before the loop. Otherwise the other squad could not become the active
  // one, and mode 2 would go on answering 2 instead of the 1 expected next.
  BattleConductor::Get().ReleaseInstance(fixture.object, nullptr, -1);
  OtherSquad(901, {0.0f, 0.0f, 0.0f, 0.0f}).TryEngage(&target);
  record.mode = 2;
  EXPECT_EQ(squad.EngagementMode(&target), 1) << "another squad engages: it cannot";
  fixture.block.SetByte(kModeTwoAlwaysEngages, 1);
  EXPECT_TRUE(squad.CanEngage(&target)) << "mode 2 with its switch always engages";
}

TEST_F(SquadEngagementTest, CountedAttacksSetTheShortPauseAndEveryNthTheLongOne) {
  fixture.block.SetAt<int32_t>(kBlockStart + kPacedAbove, 1);
  fixture.block.SetAt<int32_t>(kBlockStart + kLongPauseEvery, 3);
  fixture.block.SetFloat(kShortPause, 1.0f);
  fixture.block.SetFloat(kLongPause, 5.0f);
  fixture.block.SetFloat(kLongPauseWide, 1.0f);
  fixture.block.SetFloat(kUncountedRange, 200.0f);
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  for (uint32_t i = 0; i < 5; ++i) npcs.push_back(Member(squad, 10 + i, 500.0f, 0.0f));
  squad.engagementMode = 1;
  squad.CountMemberAttack(*npcs[0], &target);
  EXPECT_EQ(squad.attackResetTime, Now() + 1000);
  EXPECT_TRUE(squad.MemberEntry(npcs[0]->instance)->attackCounted);
  // Cleared by hand so that a second pause, if one were set, would show as a nonzero time.
  squad.attackResetTime = 0;
  squad.CountMemberAttack(*npcs[0], &target);
  EXPECT_EQ(squad.attackResetTime, 0u) << "a member's attack counts once";
  squad.CountMemberAttack(*npcs[1], &fixture.world.AddInstance(801, {}));
  EXPECT_EQ(squad.attackResetTime, 0u) << "only attacks on the squad's target count";
  squad.CountMemberAttack(*npcs[1], &target);
  EXPECT_EQ(squad.attacksThisRound, 2);
  squad.wideFormation = true;
  // Third counted attack with kLongPauseEvery at 3, so the long pause applies: 5.0 s plus 1.0 s
  // for the wide formation gives 6000 ms, and the round starts again from 0.
  squad.CountMemberAttack(*npcs[2], &target);
  EXPECT_EQ(squad.attackResetTime, Now() + 6000) << "the third: the long pause, wide";
  EXPECT_EQ(squad.attacksThisRound, 0);
  squad.wideFormation = false;

  fixture.block.SetFloat(kLongPause, -1.0f);
  // Makes the next attack the third of its round, where the long pause would be due; its negative
  // value makes the squad fall back on the short one.
  squad.attacksThisRound = 2;
  squad.CountMemberAttack(*npcs[3], &target);
  EXPECT_EQ(squad.attackResetTime, Now() + 1000) << "no long pause: the short one";

  squad.engagementMode = 0;
  // 100 from the target is inside kUncountedRange of 200. The member is still marked as counted,
  // but no pause follows.
  npcs[4]->instance->position = {100.0f, 0.0f, 0.0f, 0.0f};
  squad.attackResetTime = 0;
  squad.CountMemberAttack(*npcs[4], &target);
  EXPECT_TRUE(squad.MemberEntry(npcs[4]->instance)->attackCounted);
  EXPECT_EQ(squad.attackResetTime, 0u) << "a close attack in mode 0 is not paced";

  fixture.block.SetAt<int32_t>(kBlockStart + kPacedAbove, 5);
  squad.engagementMode = 1;
  // Without clearing the mark, the attack would be ignored as already counted and the test would
  // say nothing about the limit of 5.
  squad.MemberEntry(npcs[0]->instance)->attackCounted = false;
  squad.CountMemberAttack(*npcs[0], &target);
  EXPECT_EQ(squad.attackResetTime, 0u) << "a squad of 5 is not paced above 5";
}

TEST_F(SquadEngagementTest, NotingAnAttackRefreshesTheClaimOnlyInAttackMode) {
  Squad& squad = MakeSquad();
  NpcComponent* npc = Member(squad, 10, 900.0f, 0.0f);
  NpcComponent* stranger = fixture.world.Spawn(30, {0.0f, 0.0f, 0.0f, 0.0f});
  squad.NoteAttack(*npc, &target);
  EXPECT_EQ(squad.members[0].lastAttackTime, 0u) << "not in attack mode";
  ASSERT_TRUE(squad.RequestAttack(*npc, &target, true));
  // Moves the clock away from the commit, so that stamps equal to Now() can only come from
  // NoteAttack.
  Now() += 700;
  squad.NoteAttack(*npc, &target);
  EXPECT_EQ(squad.members[0].lastAttackTime, Now());
  BattleConductor& conductor = BattleConductor::Get();
  EXPECT_EQ(conductor.RecordAt(static_cast<uint32_t>(conductor.FindRecord(&target))).refreshTime, Now());
  squad.NoteAttack(*stranger, &target);  // no member entry to stamp
  EXPECT_EQ(squad.memberCount, 1);
}

TEST_F(SquadEngagementTest, TheMajorityReachesTheTargetUnlessTheirReachTestsSayOtherwise) {
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  for (uint32_t i = 0; i < 4; ++i) npcs.push_back(Member(squad, 10 + i, 500.0f, 0.0f));
  std::vector<const NpcComponent*> cut;
  // Captures cut by reference, so assigning to cut later changes which members the fake reports as
  // unreachable.
  nav.unreachable = [&cut](NpcComponent& npc) {
    for (const NpcComponent* c : cut)
      if (c == &npc) return true;
    return false;
  };
  EXPECT_TRUE(squad.MajorityCanReachTarget());
  cut = {npcs[0], npcs[1]};
  EXPECT_FALSE(squad.MajorityCanReachTarget()) << "2 of 4 is no majority";
  fixture.block.SetFloat(kReachGraceSeconds, 5.0f);
  // The same two members remain cut off, but a mark younger than the 5 s of grace makes each of
  // them count as reaching the target.
  for (NpcComponent* npc : npcs) npc->markTime = Now();
  EXPECT_TRUE(squad.MajorityCanReachTarget()) << "fresh in combat: the reach test does not count yet";
  squad.target = {0, 0};
  EXPECT_FALSE(squad.MajorityCanReachTarget()) << "no target";
}

TEST_F(SquadEngagementTest, EnoughMembersStandAtTheirGoals) {
  Squad& squad = MakeSquad();
  std::vector<NpcComponent*> npcs;
  for (uint32_t i = 0; i < 4; ++i) npcs.push_back(Member(squad, 10 + i, 0.0f, 0.0f));
  for (NpcComponent* npc : npcs) npc->goalPoint = {0.0f, 0.0f, 0.0f, 0.0f};
  // Within 4 x 25 of the goal counts; farther, a standing NPC does not.
  npcs[2]->instance->position = {150.0f, 0.0f, 0.0f, 0.0f};
  npcs[3]->instance->position = {150.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(squad.MemberAtGoal(squad.members[0]));
  EXPECT_FALSE(squad.MemberAtGoal(squad.members[2]));
  npcs[2]->moveAllowed = true;
  nav.project = [](const zyn::Vector3& p) { return zyn::Vector3{p.x + 60.0f, p.y, p.z, 0.0f}; };
  EXPECT_TRUE(squad.MemberAtGoal(squad.members[2])) << "a goal 60 off the mesh widens the margin";
  struct Case {
    float fraction;
    bool expected;
  };
  // A tuned share far beyond 1, or not a number, asks for every member; a negative one for one.
  for (const Case& c : {Case{0.5f, true}, Case{0.75f, true}, Case{1.0f, false}, Case{0.0f, true}, Case{1e9f, false},
                        Case{std::numeric_limits<float>::quiet_NaN(), false}, Case{-5.0f, true}})
    EXPECT_EQ(squad.EnoughAtGoal(c.fraction), c.expected) << c.fraction;
  // Detached members leave both sides of the share. Members 2 and 3 remain and only member 2 is at
  // its goal, so 0.5 needs one and passes, while 1.0 needs two.
  squad.members[0].flags |= SquadMember::kDetached;
  squad.members[1].flags |= SquadMember::kDetached;
  EXPECT_FALSE(squad.EnoughAtGoal(1.0f)) << "1 of the 2 active";
  EXPECT_TRUE(squad.EnoughAtGoal(0.5f));
  squad.members[2].flags |= SquadMember::kDetached;
  squad.members[3].flags |= SquadMember::kDetached;
  EXPECT_FALSE(squad.EnoughAtGoal(0.0f)) << "nobody active";
}

TEST_F(SquadEngagementTest, TheAverageThreatTakesOffTheSquadsGrudge) {
  fixture.block.SetFloat(kThreatBiasWeight, 0.5f);
  Squad& squad = MakeSquad();
  Member(squad, 10, 0.0f, 0.0f);
  Member(squad, 11, 0.0f, 100.0f);
  zyn::Instance& enemy = fixture.world.SpawnHostile(40, {300.0f, 0.0f, 0.0f, 0.0f});
  const float plain = squad.AverageThreat(&enemy);
  // The largest float means that no member gave a score. It has to be ruled out first, because
  // taking 5 from it rounds back to the same value and the next check would pass without proving
  // anything.
  ASSERT_LT(plain, std::numeric_limits<float>::max());
  // The grudge of 10 is weighted by kThreatBiasWeight, so 10 x 0.5 = 5 comes off the average.
  squad.threat.Add(&enemy, 10.0f);
  EXPECT_FLOAT_EQ(squad.AverageThreat(&enemy), plain - 5.0f);
  EXPECT_EQ(squad.AverageThreat(&fixture.world.AddInstance(802, {})), std::numeric_limits<float>::max())
      << "no member scores a neutral object";
}

}  // namespace
