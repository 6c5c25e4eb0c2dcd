// The lunge of an NPC attacker: the start by reach, the placed position and its variables, the
// budget spent by the per-frame step, and the stop.

#include <gtest/gtest.h>

#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/melee/MeleeLunge.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_lunge_test {

// A lunge is started, stepped and stopped on the rig's NPC attacker, and the results are read from
// its melee state and from named instance variables. The variables are looked up again on each
// read, so a value reflects the latest call. The target stands at x = 100, and the expected
// positions are measured back from it toward the attacker. Frames are imitated by setting the
// previous and current positions by hand.
zyn::Vector4 VectorOf(zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetVector();
}
float FloatOf(zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetFloat();
}

// The record starts zeroed, and with any target kind allowed, the two reaches are what the tests
// vary.
zyn::MeleeAttack Attack(float minimum, float maximum) {
  zyn::MeleeAttack attack{};
  attack.enabled = 1;
  attack.targetKind = zyn::MeleeAttack::kAny;
  attack.minimumReach = minimum;
  attack.maximumReach = maximum;
  return attack;
}

TEST(MeleeLunge, StartPlacesAtMinimumReachOnTheAttackersSide) {
  test::MeleeRig m;
  zyn::MeleeAttack attack = Attack(30.0f, 150.0f);
  zyn::NpcMeleeState& npc = m.npcs.states[m.attacker];
  // Set beforehand so that the start can be seen to clear it.
  npc.meleeFlags = zyn::NpcMeleeState::kHoldOff;
  m.attacker->position = {0, 0, 5, 0};
  zyn::BeginAttackLunge(m.attacker, &attack, m.target, m.target->position, true);
  EXPECT_TRUE(zyn::GetLungeActive(m.attacker));
  EXPECT_EQ(npc.meleeFlags & zyn::NpcMeleeState::kHoldOff, 0);
  EXPECT_FLOAT_EQ(npc.lungeBudget, 150.0f);
  const zyn::Vector4 spot = VectorOf(*m.attacker, zyn::kNpcLungePosition);
  // The distance includes height: from (0, 0, 5) to (100, 0, 0) it is about 100.12, so the spot
  // lies at x = 100 - 30 * 100 / 100.12, about 70.04.
  const float distance = zyn::Vector3{100, 0, -5, 0}.Length();
  EXPECT_NEAR(spot.x, 100.0f - 30.0f * 100.0f / distance, 0.05f);
  EXPECT_FLOAT_EQ(spot.z, 5.0f) << "no ground under it: the attacker's height";
  EXPECT_FLOAT_EQ(VectorOf(*m.attacker, zyn::kPlayerLungePosition).x, spot.x);
  EXPECT_FLOAT_EQ(FloatOf(*m.attacker, zyn::kNpcLungeEnabled), 1.0f);
  EXPECT_FLOAT_EQ(FloatOf(*m.attacker, zyn::kPlayerLungeEnabled), 1.0f);

  zyn::StopAttackLunge(m.attacker);
  EXPECT_FALSE(zyn::GetLungeActive(m.attacker));
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*m.attacker, zyn::kNpcLungeEnabled).GetBool());

  // The target is about 100 away, so a reach of 50 is too short and the lunge does not start.
  attack.maximumReach = 50.0f;
  zyn::BeginAttackLunge(m.attacker, &attack, m.target, m.target->position, true);
  EXPECT_FALSE(zyn::GetLungeActive(m.attacker)) << "out of reach";
}

TEST(MeleeLunge, OnThePointAndWithoutTarget) {
  test::MeleeRig m;
  const zyn::MeleeAttack attack = Attack(30.0f, 150.0f);
  m.attacker->position = {7, 8, 9, 0};
  // Attacker and point coincide, which leaves no direction to step back along. The attacker's own
  // position is used instead of dividing by a zero length.
  zyn::PlaceLungeTarget(m.attacker, &attack, m.target, m.attacker->position);
  const zyn::Vector4 spot = VectorOf(*m.attacker, zyn::kNpcLungePosition);
  EXPECT_EQ((std::vector<float>{spot.x, spot.y, spot.z}), (std::vector<float>{7, 8, 9}));
  // Without a target the lunge variable is switched off and the old position stays as it was.
  zyn::PlaceLungeTarget(m.attacker, &attack, nullptr, m.target->position);
  EXPECT_FLOAT_EQ(FloatOf(*m.attacker, zyn::kNpcLungeEnabled), 0.0f);
  EXPECT_FLOAT_EQ(VectorOf(*m.attacker, zyn::kNpcLungePosition).x, 7.0f) << "no target: no position";
  zyn::BeginAttackLunge(m.attacker, &attack, m.target, m.target->position, false);
  EXPECT_TRUE(zyn::GetLungeActive(m.attacker));
  EXPECT_FLOAT_EQ(VectorOf(*m.attacker, zyn::kNpcLungePosition).x, 7.0f) << "not placed at the start";
}

TEST(MeleeLunge, BudgetSpentStopsReplacingButKeepsTheFlag) {
  test::MeleeRig m;
  zyn::MeleeAttack attack = Attack(10.0f, 150.0f);
  attack.replaceLunge = 1;
  zyn::BeginAttackLunge(m.attacker, &attack, m.target, m.target->position, true);
  zyn::NpcMeleeState& npc = m.npcs.states[m.attacker];
  m.attacker->previousPosition = {0, 0, 0, 0};
  // The move covers 90 along the ground and about 103 with height. The budget falls from 150 to
  // 60, so height is not charged.
  m.attacker->position = {90, 0, 50, 0};
  zyn::UpdateAttackLunge(m.attacker, &attack, m.target, m.target->position, true);
  EXPECT_FLOAT_EQ(npc.lungeBudget, 60.0f) << "the horizontal distance moved";
  // Re-placed while in reach: 10 from the target toward the attacker.
  const float distance = zyn::Vector3{10, 0, 50, 0}.Length();
  // From (90, 0, 50) the target is about 50.99 away, which gives x = 100 - 10 * 10 / 50.99, about
  // 98.04.
  EXPECT_NEAR(VectorOf(*m.attacker, zyn::kNpcLungePosition).x, 100.0f - 10.0f * 10.0f / distance, 0.05f);
  // Without this the next step would measure from the old start and charge the wrong distance.
  // Moving from 90 back to 30 costs 60 and uses up the budget exactly.
  m.attacker->previousPosition = m.attacker->position;
  m.attacker->position = {30, 0, 50, 0};
  zyn::UpdateAttackLunge(m.attacker, &attack, m.target, m.target->position, true);
  EXPECT_LE(npc.lungeBudget, 0.0f);
  EXPECT_FLOAT_EQ(VectorOf(*m.attacker, zyn::kNpcLungePosition).x, 30.0f) << "follows the attacker, not re-placed";
  // A spent budget does not end the lunge; the flag is still set after the step.
  EXPECT_TRUE(zyn::GetLungeActive(m.attacker));
}

TEST(MeleeLungeAngles, AngleToPointAboutUp) {
  const zyn::Vector3 up{0, 0, 1, 0};
  const zyn::Vector3 forward{0, -1, 0, 0};
  const zyn::Vector3 origin{0, 0, 0, 0};
  // The height of 30 is ignored: seen along the up axis, the point lies straight ahead.
  EXPECT_NEAR(zyn::AngleToPointAboutUp(origin, forward, up, {0, -10, 30, 0}), 0.0f, 1e-5f);
  // The absolute value keeps the check independent of which side counts as positive.
  EXPECT_NEAR(zyn::AbsFloat(zyn::AngleToPointAboutUp(origin, forward, up, {10, 0, 0, 0})), zyn::kPi / 2, 1e-5f);
  // A point on the up axis has no horizontal direction, so the angle is defined as exactly 0.
  EXPECT_EQ(zyn::AngleToPointAboutUp(origin, forward, up, {0, 0, 5, 0}), 0.0f) << "straight above";
}

}  // namespace melee_lunge_test
