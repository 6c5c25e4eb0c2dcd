// The rules of one attack: damage by difficulty, target kinds, reach (with the NPC attacker's
// budget, hold-off and busy byte), the hit-window frames and the hit modifier.

#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeDamageRecord.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_attack_rules_test {

using packer::MeleeLeaf;

TEST(MeleeAttackRules, DamageByDifficulty) {
  test::FakeDamageServices services;
  zyn::MeleeAttack attack{};
  attack.damage = 10.0f;
  struct Case {
    int32_t difficulty;
    float easy, hard;
    int32_t damage;
  };
  // Hard applies only its own multiplier (10 * 1.5 = 15), normal ignores both, and easy applies
  // its own and drops the fraction: 10 * 0.55 = 5.5 gives 5.
  const Case cases[] = {
      {zyn::DamageServices::kHard, 1.0f, 1.5f, 15}, {zyn::DamageServices::kHard, 1.0f, 1.0f, 10},
      {zyn::DamageServices::kNormal, 0.5f, 1.5f, 10}, {zyn::DamageServices::kEasy, 0.55f, 2.0f, 5},
  };
  for (const Case& c : cases) {
    // The difficulty is not passed to the damage function; it reads it from the damage services,
    // so it must be set before the call.
    services.difficulty = c.difficulty;
    attack.easyMultiplier = c.easy;
    attack.hardMultiplier = c.hard;
    EXPECT_EQ(zyn::GetMeleeAttackDamage(attack), c.damage) << c.difficulty << " " << c.easy << " " << c.hard;
  }
}

TEST(MeleeAttackRules, TargetKinds) {
  test::MeleeRig m;
  zyn::Instance& grouped = m.rig.world.Add(3);
  m.MakeNpc(grouped);
  // Membership takes two steps: the NPC maps to conductor id 40, and that id is entered in the
  // melee target group. The plain target has neither.
  m.npcs.conductorIds[&grouped] = 40;
  m.npcs.groups.insert({40, zyn::kMeleeTargetGroup});
  // {kind, the plain target, the grouped NPC}
  const int32_t cases[][3] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}, {4, 0, 0}, {-1, 0, 0}};
  // Kind 0 accepts only the grouped NPC, kind 1 only the plain target and kind 2 both. Kind 3
  // gives the same answers as 0 here, while 4 and -1 accept neither.
  for (const auto& c : cases) {
    EXPECT_EQ(zyn::IsMeleeTargetKind(c[0], m.target), c[1] != 0) << c[0];
    EXPECT_EQ(zyn::IsMeleeTargetKind(c[0], &grouped), c[2] != 0) << c[0];
  }
}

TEST(MeleeAttackRules, ReachTable) {
  test::MeleeRig m;
  m.Load({});
  zyn::MeleeAttack attack{};
  attack.enabled = 1;
  attack.targetKind = zyn::MeleeAttack::kAny;
  attack.minimumReach = 50.0f;
  attack.maximumReach = 100.0f;
  struct Case {
    zyn::Vector3 point;
    bool horizontal, minimumChecked;
    float heightLimit;
    bool reaches;
  };
  // The maximum is inclusive (100 reaches, 100.01 does not) and the minimum exclusive (50 fails
  // when checked). The point (80, 0, 70) is about 106.3 away and fails, but counts as 80 in
  // horizontal mode and reaches. Its height of 70 then fails against a limit of 50, while a limit
  // of 0 means no limit.
  const Case cases[] = {
      {{100, 0, 0, 0}, false, false, 0, true},    {{100.01f, 0, 0, 0}, false, false, 0, false},
      {{80, 0, 70, 0}, false, false, 0, false},   {{80, 0, 70, 0}, true, false, 0, true},
      {{80, 0, 70, 0}, true, false, 50, false},   {{40, 0, 0, 0}, false, false, 0, true},
      {{40, 0, 0, 0}, false, true, 0, false},     {{50, 0, 0, 0}, false, true, 0, false},
  };
  for (const Case& c : cases) {
    // One attack serves all cases, so each of the three switches is rewritten every time and
    // nothing carries over from the case before.
    attack.horizontalReach = c.horizontal ? 1 : 0;
    attack.minimumReachChecked = c.minimumChecked ? 1 : 0;
    attack.maximumHeightDifference = c.heightLimit;
    EXPECT_EQ(zyn::CanMeleeReach(m.attacker, &attack, m.target, c.point), c.reaches)
        << c.point.x << " " << c.point.z << " " << c.horizontal << c.minimumChecked << " " << c.heightLimit;
  }
  // This point lies between minimum and maximum, so the refusals below come from the missing
  // attack, the missing target and the disabled attack, not from distance.
  const zyn::Vector3 near{60, 0, 0, 0};
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, nullptr, m.target, near));
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, &attack, nullptr, near));
  attack.enabled = 0;
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, &attack, m.target, near));
}

TEST(MeleeAttackRules, NpcBudgetHoldOffAndBusy) {
  test::MeleeRig m;
  zyn::MeleeAttack attack{};
  attack.enabled = 1;
  attack.targetKind = zyn::MeleeAttack::kAny;
  attack.maximumReach = 100.0f;
  const zyn::Vector3 point{60, 0, 0, 0};
  zyn::NpcMeleeState& npc = m.npcs.states[m.attacker];
  EXPECT_TRUE(zyn::CanMeleeReach(m.attacker, &attack, m.target, point));
  npc.lungeBudget = 0.0f;
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, &attack, m.target, point));
  // The budget is restored first, so the next refusal can come only from the busy byte.
  npc.lungeBudget = 10.0f;
  npc.busy = 1;
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, &attack, m.target, point));
  // A refusal while busy also sets the hold-off flag, which outlasts the busy byte: the attacker
  // stays refused with busy back at 0 until the flag itself is cleared.
  EXPECT_EQ(npc.meleeFlags & zyn::NpcMeleeState::kHoldOff, zyn::NpcMeleeState::kHoldOff);
  npc.busy = 0;
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, &attack, m.target, point)) << "held off";
  npc.meleeFlags = 0;
  EXPECT_TRUE(zyn::CanMeleeReach(m.attacker, &attack, m.target, point));
}

TEST(MeleeAttackRules, TargetOutOfReachByItsState) {
  test::MeleeRig m;
  packer::StateControlDefinitionSource d;
  d.states = {packer::StateSource{.values = {packer::BoolValue(zyn::kEntryOutOfMeleeReach, true)}}};
  zyn::StateControl& guarded = m.rig.Make(m.rig.Load({d}), 0);
  guarded.Start();
  // Ties the running state, whose entry is true, to the target. The attack and the point at 60 are
  // otherwise within reach, so the target's state is the only ground for refusal.
  m.MakeNpc(*m.target, &guarded);
  zyn::MeleeAttack attack{};
  attack.enabled = 1;
  attack.targetKind = zyn::MeleeAttack::kAny;
  attack.maximumReach = 100.0f;
  EXPECT_FALSE(zyn::CanMeleeReach(m.attacker, &attack, m.target, zyn::Vector3{60, 0, 0, 0}));
}

TEST(MeleeAttackRules, HitWindowFrames) {
  test::MeleeRig m;
  // Without a current attack both functions return their sentinels, which read as a hit that never
  // comes and a window that closed long ago.
  EXPECT_EQ(zyn::MeleeFramesUntilHit(m.attacker), zyn::kMeleeNever);
  EXPECT_EQ(zyn::MeleeFramesPastWindow(m.attacker), zyn::kMeleeLongAgo);
  zyn::MeleeAttack attack{};
  attack.hitFrame = 5;
  attack.windowEndFrame = 9;
  m.npcs.attacks[m.attacker] = &attack;
  // The two functions use different clocks. Frames until the hit come from timeInState (5 - 3 =
  // 2), frames past the window from runningTime minus attackStart, so both are given unrelated
  // values here.
  m.control->timeInState = 3.0f;
  m.control->runningTime = 20.7f;
  m.control->work.melee.attackStart = 10.0f;
  EXPECT_FLOAT_EQ(zyn::MeleeFramesUntilHit(m.attacker), 2.0f);
  EXPECT_FLOAT_EQ(zyn::MeleeFramesPastWindow(m.attacker), 1.0f);  // trunc(10.7) - 9
  // Frame 9 is beyond hit frame 5, and the answer is the sentinel instead of a negative count.
  m.control->timeInState = 9.0f;
  EXPECT_EQ(zyn::MeleeFramesUntilHit(m.attacker), zyn::kMeleeNever);
}

TEST(MeleeAttackRules, HitModifier) {
  zyn::DamageInfo damage;
  damage.direction = {1, 0, 0, 0};
  zyn::HitModifierParams params{};
  // The first number of `turn` is the impulse and the second the angle in degrees. With an impulse
  // of 0 the whole modifier is skipped, so even the 90 degree turn leaves the direction alone.
  params.turn = {0.0f, 90.0f};
  zyn::ApplyHitModifier(damage, zyn::MeleeAttack::kTurnHit, params);
  EXPECT_EQ(damage.flags & zyn::melee_damage::kImpulseSet, 0u) << "no impulse, no turn";
  EXPECT_FLOAT_EQ(damage.direction.x, 1.0f);
  params.turn = {5.0f, 90.0f};
  zyn::ApplyHitModifier(damage, zyn::MeleeAttack::kTurnHit, params);
  EXPECT_NE(damage.flags & zyn::melee_damage::kImpulseSet, 0u);
  EXPECT_FLOAT_EQ(damage.impulse, 5.0f);
  EXPECT_NEAR(damage.direction.x, 0.0f, 1e-5f);
  // A quarter turn moves the direction from the x axis onto the z axis. The absolute value leaves
  // open to which side it turns.
  EXPECT_NEAR(zyn::AbsFloat(damage.direction.z), 1.0f, 1e-5f);
  params.subKind = 7;
  zyn::ApplyHitModifier(damage, zyn::MeleeAttack::kSetSubKind, params);
  // The sub-kind lands in the response field, and its own flag marks it as set.
  EXPECT_EQ(damage.response, 7u);
  EXPECT_NE(damage.flags & zyn::melee_damage::kSubKindSet, 0u);
}

}  // namespace melee_attack_rules_test
