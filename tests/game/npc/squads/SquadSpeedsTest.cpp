/*
 * Checks how a squad changes the walking speed of its members, read back from speedFactors[1] of
 * each member's locomotion. UpdateTarget hands one squad-wide factor to the members once the
 * target has gone unseen for long enough, while VarySpeeds either boosts a single member or draws
 * a factor for each. Every test writes its settings into the fixture's block, builds a squad and
 * then moves time itself, through the world clock or the step passed in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

using namespace squad_settings;

class SquadSpeedsTest : public ::testing::Test {
 protected:
  // Appends to npcs without clearing it, so Multiplier(i) means member i only if the list was
  // empty before; a second squad needs a cleared list and fresh ids.
  Squad& SquadOf(uint32_t count, uint32_t firstId = 10) {
    Squad& squad = fixture.MakeSquad();
    for (uint32_t i = 0; i < count; ++i) {
      npcs.push_back(GetInstanceNpcComponent(fixture.Npc(firstId + i, 100.0f * static_cast<float>(i), 0.0f)));
      EXPECT_TRUE(squad.AddMember(npcs.back()->instance, false));
    }
    return squad;
  }
  // A member's squad speed multiplier.
  float Multiplier(uint32_t i) const { return npcs[i]->locomotion.speedFactors[1]; }

  test::SquadFixture fixture;
  std::vector<NpcComponent*> npcs;
};

TEST_F(SquadSpeedsTest, TheSquadsFactorGoesToEveryActiveMemberAndLeavesWithAMember) {
  fixture.block.SetFloat(kUnseenSlowAfter, 1.0f);
  fixture.block.SetFloat(kUnseenSpeedFactor, 0.5f);
  fixture.block.SetFloat(kLeashDistance, 5000.0f);
  Squad& squad = SquadOf(3);
  squad.SetMemberActive(npcs[2]->instance, false);
  zyn::Instance& enemy = fixture.world.SpawnHostile(40, {0.0f, 1500.0f, 0.0f, 0.0f});
  squad.SetTarget(&enemy, false);
  // Settings are in seconds and the clock in milliseconds: 5000 is past the 1.0 of
  // kUnseenSlowAfter. The enemy at 1500 is inside the leash of 5000, so the target is kept and the
  // squad slows down.
  fixture.world.clock.now += 5000;  // long unseen
  squad.UpdateTarget(0.033f);
  EXPECT_EQ(squad.speedFactor, 0.5f);
  EXPECT_EQ(Multiplier(0), 0.5f);
  EXPECT_EQ(Multiplier(1), 0.5f);
  EXPECT_EQ(Multiplier(2), 1.0f) << "a member switched off keeps its own";

  squad.SetMemberActive(npcs[1]->instance, false);
  EXPECT_EQ(Multiplier(1), 0.5f) << "switched off, it keeps the squad's factor";
  squad.RemoveMember(npcs[0]->instance);
  EXPECT_EQ(Multiplier(0), 1.0f) << "out of the squad it moves at its own speed";
  squad.SetTarget(nullptr, false);
  EXPECT_EQ(squad.speedFactor, 1.0f);
}

TEST_F(SquadSpeedsTest, ThePointMemberIsBoostedEachPeriodUnlessTheSquadHasALeaderOrIsMixedOrSmall) {
  fixture.block.SetByte(kBoostOn, 1);
  fixture.block.SetFloat(kBoostPeriod, 2.0f);
  fixture.block.SetFloat(kBoostFactor, 1.5f);
  Squad& squad = SquadOf(3);
  // The steps add up against the period of 2.0: after 1.0 nothing happens, after 1.0 + 1.5 = 2.5
  // the boost comes. The timer then restarts at the full 2.0, without carrying over the extra 0.5.
  squad.VarySpeeds(1.0f);
  EXPECT_EQ(Multiplier(0), 1.0f) << "the period has not run out";
  squad.VarySpeeds(1.5f);
  EXPECT_EQ(Multiplier(0), 1.5f) << "standing still, the first active member is the point member";
  EXPECT_EQ(squad.boostedMember, npcs[0]->instance->handle);
  EXPECT_EQ(squad.boostTimer, 2.0f);
  EXPECT_EQ(Multiplier(1), 1.0f);

  // A leader is recorded both as an index in the squad and as a flag on the member, so both are
  // set here and both are cleared below.
  squad.leader = 1;
  squad.members[1].flags |= SquadMember::kLeader;
  squad.VarySpeeds(2.5f);
  EXPECT_EQ(Multiplier(0), 1.0f) << "the boost is given back";
  EXPECT_EQ(squad.boostedMember, (zyn::InstanceHandle{0, 0})) << "a squad with a leader boosts nobody";

  squad.leader = -1;
  squad.members[1].flags &= ~SquadMember::kLeader;
  squad.RemoveMember(npcs[2]->instance);
  squad.VarySpeeds(2.5f);
  EXPECT_EQ(squad.boostedMember, (zyn::InstanceHandle{0, 0})) << "two members are too few";
}

TEST_F(SquadSpeedsTest, SpeedVariationDrawsEachActiveMembersFactorWithinTheClampedPercentage) {
  fixture.block.SetByte(kSpeedVariationOn, 1);
  fixture.block.SetFloat(kSpeedVariationShortest, 1.0f);
  fixture.block.SetFloat(kSpeedVariationLongest, 2.0f);
  // 20 percent allows 1 - 0.2 to 1 + 0.2. 150 is cut to 99, which keeps the factor above zero, and
  // a negative percentage counts as 0 and leaves exactly 1.
  const struct {
    float percent, lo, hi;
  } cases[] = {{20.0f, 0.8f, 1.2f}, {150.0f, 0.01f, 1.99f}, {-5.0f, 1.0f, 1.0f}};
  uint32_t firstId = 10;
  for (const auto& c : cases) {
    fixture.block.SetFloat(kSpeedVariationPercent, c.percent);
    npcs.clear();
    Squad& squad = SquadOf(4, firstId);
    firstId += 4;
    squad.SetMemberActive(npcs[3]->instance, false);
    const uint32_t now = fixture.world.clock.now;
    squad.VarySpeeds(0.033f);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_GE(Multiplier(i), c.lo) << c.percent;
      EXPECT_LE(Multiplier(i), c.hi) << c.percent;
    }
    EXPECT_EQ(Multiplier(3), 1.0f) << "not a member switched off";
    EXPECT_GE(squad.nextSpeedVariation, now + 1000);
    EXPECT_LE(squad.nextSpeedVariation, now + 2000);
    const float drawn = Multiplier(0);
    fixture.world.clock.now += 500;
    squad.VarySpeeds(0.033f);
    EXPECT_EQ(Multiplier(0), drawn) << "not before the next variation time";
    // Takes the squad off the fixture's object before the next case makes its own; the squad
    // reference must not be used after this.
    zyn::DestroyUserDataComponent(*fixture.object);
  }
}

}  // namespace
