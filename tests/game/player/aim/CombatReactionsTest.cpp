// The combat reactions: the reactive-dodge window (ranges, angle, dodge value, cool-down),
// the incoming-attack warning (speed, alliance, angle, cool-down), the aim-assist weight,
// the stored target's angle and the direction to the locked target.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Curves.h"
#include "engine/core/statics/Service.h"
#include "game/player/aim/CombatReactions.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace combat_reactions_test {

using zyn::CombatReactions;

// Drives CombatReactions against a fake aim world in which a test sets attackers, attacks,
// warnings, velocities and the clock by hand. The fixture puts the fake in the AimWorld slot, so
// the reactions read their input from it and leave their output there as events, or in their own
// public state. Dodge tests advance time by calling UpdateReactiveDodge, whose step is
// world.frameStep; warning tests move world.now instead. The order of calls within a test matters,
// because the dodge state, its timer and the warning cool-down carry over from one call to the
// next.
class CombatReactionsTest : public testing::Test {
 protected:
  CombatReactionsTest() {
    world.Live(hero, 1);
    world.Live(brute, 2);
    world.Live(archer, 3);
    brute.flags = zyn::Instance::kNpcFlag;
    archer.flags = zyn::Instance::kNpcFlag;
    brute.position = {0.0f, 100.0f, 0.0f, 1.0f};  // heading 0 faces -Y: towards her
    archer.position = {0.0f, 50.0f, 0.0f, 1.0f};
    // Only the brute is listed. The archer stands nearer but cannot become a threat until a test
    // puts him in this list, as the cool-down test does.
    world.hostiles = {&brute};
    reactions.dodgeEnableBits = CombatReactions::kDodgeEnabled;
    world.frameStep = 3.0f;  // 100 ms
  }

  // Replaces the attack the NPC had before. The fixed 0.25 is the window length in seconds, which
  // FindDodgeThreat hands back as 250 ms.
  void Attacks(zyn::Instance& npc, float minRange, float maxRange, float angle, float dodge = 1.0f) {
    world.attacks[&npc] = {angle, minRange, maxRange, dodge, 0.25f};
  }

  AimWorldFake world;
  // Must stay below world: members are built in declaration order and this one takes a reference
  // to it. It is also destroyed before world.
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance brute;
  zyn::Instance archer;
  CombatReactions reactions{&hero};
};

TEST_F(CombatReactionsTest, ThreatsByRangeAngleDodgeValueAndExclusion) {
  struct Case {
    float minRange, maxRange, angle, dodge;
    float turn;  // the attacker's heading
    bool excluded;
    bool expected;
  };
  // The brute stays 100 units away in these rows, so the range limits are inclusive: 100 passes as
  // minimum or maximum, while a maximum of 99 or a minimum of 101 fails. The angle limit is
  // exclusive, since 0 degrees off against a limit of 0 fails. The turn is in radians and the
  // limit in degrees: 0.7853982 is 45 degrees, inside 60 but outside 30.
  const Case cases[] = {
      {10.0f, 200.0f, 30.0f, 1.0f, 0.0f, false, true},
      {10.0f, 100.0f, 30.0f, 1.0f, 0.0f, false, true},   // exactly at max range
      {100.0f, 200.0f, 30.0f, 1.0f, 0.0f, false, true},  // exactly at min range
      {10.0f, 99.0f, 30.0f, 1.0f, 0.0f, false, false},
      {101.0f, 200.0f, 30.0f, 1.0f, 0.0f, false, false},
      {10.0f, 200.0f, 0.0f, 1.0f, 0.0f, false, false},   // exactly at the max angle (0)
      {10.0f, 200.0f, 60.0f, 1.0f, 0.7853982f, false, true},
      {10.0f, 200.0f, 30.0f, 1.0f, 0.7853982f, false, false},
      {10.0f, 200.0f, 30.0f, 0.0f, 0.0f, false, false},  // dodge value 0
      {10.0f, 200.0f, 30.0f, 1.0f, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    Attacks(brute, c.minRange, c.maxRange, c.angle, c.dodge);
    brute.rotation.z = c.turn;
    world.excludedNpcs[&brute] = c.excluded;
    // Starts unset for each row, so a handle found in an earlier row cannot satisfy the comparison
    // below.
    zyn::InstanceHandle threat{0, 0};
    float window = 0.0f;
    EXPECT_EQ(reactions.FindDodgeThreat(&threat, &window), c.expected)
        << c.minRange << " " << c.maxRange << " " << c.angle << " " << c.dodge << " " << c.turn;
    if (c.expected) {
      EXPECT_EQ(threat, brute.handle);
      EXPECT_FLOAT_EQ(window, 250.0f);
    }
  }
}

// Walks the states idle, open, cooling, idle and open again. With 100 ms per update and a 250 ms
// window, the timer reads 100 after the closing update, then 200, and the next step to 300 passes
// the limit.
TEST_F(CombatReactionsTest, TheWindowLastsTheAttackThenCoolsForItsLength) {
  Attacks(brute, 0.0f, 200.0f, 30.0f);
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeOpen);
  EXPECT_EQ(world.EventNames(), std::vector<std::string>{"ReactiveDodgeWindowStart"});
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeOpen) << "open while the attack lasts";
  world.attacks.clear();
  // The update that closes the window already counts its own step, so the timer shows 100 and not
  // 0 afterwards.
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeCooling);
  EXPECT_FALSE(reactions.dodgeThreat.IsSet());
  EXPECT_EQ(world.EventNames().back(), "ReactiveDodgeWindowEnd");
  EXPECT_FLOAT_EQ(reactions.dodgeTimer, 100.0f);

  // A new attacker while cooling opens nothing.
  Attacks(archer, 0.0f, 200.0f, 30.0f);
  world.hostiles = {&archer};
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeCooling);
  EXPECT_FLOAT_EQ(reactions.dodgeTimer, 200.0f);
  // This update only returns to idle, even though the archer is attacking. Opening his window
  // takes one more update.
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeIdle) << "past the 250 ms window";
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeOpen);
  EXPECT_EQ(reactions.dodgeThreat, archer.handle);
}

TEST_F(CombatReactionsTest, ADisabledDodgeOpensNoWindow) {
  Attacks(brute, 0.0f, 200.0f, 30.0f);
  // The attack is the one that opens a window in the test above, so the cleared bits alone keep
  // the state idle.
  reactions.dodgeEnableBits = 0;
  reactions.UpdateReactiveDodge();
  EXPECT_EQ(reactions.dodgeState, CombatReactions::kDodgeIdle);
}

// Turns the fixture round for warnings: the brute moves from behind her to in front, since heading
// 0 faces -Y. The warning allows 45 degrees and cools for 2000 ms, and a step of 1 lets a velocity
// be read directly as units per step.
class IncomingAttackTest : public CombatReactionsTest {
 protected:
  IncomingAttackTest() {
    world.frameStep = 1.0f;
    world.now = 1000;
    brute.position = {0.0f, -100.0f, 0.0f, 1.0f};  // in front of her
    world.warnings[&brute] = {zyn::NpcWarning::kWarningEnabled, "incoming", 45.0f, 2000, true};
  }
  size_t Warnings() const { return world.stateEvents.size(); }
};

TEST_F(IncomingAttackTest, AWarningNeedsThreePointThreeThreeUnitsPerStep) {
  world.velocities[&hero] = {0.0f, -3.33f, 0.0f, 0.0f};
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 0u);
  world.velocities[&hero] = {0.0f, -3.34f, 0.0f, 0.0f};
  // Warns at the same clock time as the refused call before it, so a refusal starts no cool-down.
  // The warning then sets the end to 1000 + 2000 = 3000. A call at 2999 is refused and one at 3000
  // passes, so the end itself is already free.
  reactions.CheckIncomingAttack(brute.handle);
  ASSERT_EQ(Warnings(), 1u);
  EXPECT_EQ(world.stateEvents[0].name, "incoming");
  EXPECT_EQ(reactions.warningCooldownEndMs, 3000u);
  world.now = 2999;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 1u) << "once per cool-down";
  world.now = 3000;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 2u);
}

// Breaks one condition at a time and mends it before the next, with a speed of 6 well above the
// threshold. The clock stands still until the last step, so the single warning at the end also
// shows that no refused call started the cool-down.
TEST_F(IncomingAttackTest, AllianceEnableBitAngleAndEventAreNeeded) {
  world.velocities[&hero] = {0.0f, -6.0f, 0.0f, 0.0f};
  zyn::NpcWarning& warning = world.warnings[&brute];
  warning.hostileToPlayer = false;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 0u);
  // With the alliance test skipped, the NPC may warn although he is not hostile, which leaves the
  // 90 degree angle as the only reason to refuse.
  warning.flags |= zyn::NpcWarning::kSkipAllianceTest;
  brute.position = {100.0f, 0.0f, 0.0f, 1.0f};  // 90 degrees off her facing
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 0u);
  brute.position = {0.0f, -100.0f, 0.0f, 1.0f};
  // Plain assignment, so kWarningEnabled is dropped while the alliance test stays skipped.
  warning.flags = zyn::NpcWarning::kSkipAllianceTest;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 0u) << "warnings disabled";
  warning.flags |= zyn::NpcWarning::kWarningEnabled;
  warning.eventName = nullptr;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 0u);
  warning.eventName = "incoming";
  world.frameStep = 0.0f;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 0u) << "no step, no speed";
  world.frameStep = 1.0f;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 1u);
  world.Kill(brute);
  // Far past the cool-down, so only the dead attacker can hold the warning back.
  world.now = 100000;
  reactions.CheckIncomingAttack(brute.handle);
  EXPECT_EQ(Warnings(), 1u) << "a stale attacker";
}

TEST_F(CombatReactionsTest, AimAssistWeightBlendsAngleAndDistance) {
  static const zyn::CurvePoint kRising[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  FakeSenseEntry entry;
  entry.instance = &brute;
  zyn::AimSensible sensible;
  sensible.present = true;
  sensible.hasData = true;
  sensible.angleRange[0] = 0.0f;
  sensible.angleRange[1] = 90.0f;
  sensible.angleCurve = kRising;
  sensible.angleCurveCount = 2;
  sensible.distanceRange[0] = 0.0f;
  sensible.distanceRange[1] = 100.0f;
  sensible.distanceCurve = kRising;
  sensible.distanceCurveCount = 2;
  world.sensibles[&brute] = sensible;
  // The candidate is 25 units away and 45 degrees off, the angle being given in radians. On the
  // straight curve the angle scores 45/90 = 0.5 and the distance 25/100 = 0.25. Without
  // useDistance the angle score is the whole result.
  zyn::AimAssistCandidate candidate{zyn::WeakRef::Acquire(&entry), 25.0f, 0.7853982f};
  EXPECT_NEAR(CombatReactions::GetAimAssistWeight(candidate), 0.5f, 1e-5f);
  world.sensibles[&brute].useDistance = 1;
  // The weight is the angle's share and the rest goes to the distance: 0.75 * 0.25 + 0.25 * 0.5 =
  // 0.3125.
  world.sensibles[&brute].weight = 0.25f;
  EXPECT_NEAR(CombatReactions::GetAimAssistWeight(candidate), 0.75f * 0.25f + 0.25f * 0.5f, 1e-5f);
  world.sensibles[&brute].hasData = false;
  EXPECT_EQ(CombatReactions::GetAimAssistWeight(candidate), 0.0f);
  zyn::WeakRef::Release(candidate.reference);
  EXPECT_EQ(CombatReactions::GetAimAssistWeight(candidate), 0.0f);
}

TEST_F(CombatReactionsTest, StoredTargetAngleAndLockedDirection) {
  FakeSenseEntry entry;
  entry.instance = &brute;
  // Opposite vectors give an angle of 0, so the angle is measured against one of them reversed.
  reactions.StoreTargetWithAngle(&entry, 3.0f, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f});
  EXPECT_EQ(reactions.storedTarget.value, 3.0f);
  EXPECT_NEAR(reactions.storedTarget.angle, 0.0f, 1e-6f);
  // Nearly equal vectors give a dot product of 1.00001 in size. Unclamped, acos would return NaN
  // here instead of pi.
  reactions.StoreTargetWithAngle(&entry, 4.0f, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 1.00001f, 0.0f, 0.0f});
  EXPECT_NEAR(reactions.storedTarget.angle, 3.1415927f, 1e-6f) << "held inside acos's domain";

  zyn::Vector3 direction;
  EXPECT_FALSE(reactions.GetLockedTargetDirection(&direction));
  reactions.lockedTarget = zyn::WeakRef::Acquire(&entry);
  ASSERT_TRUE(reactions.GetLockedTargetDirection(&direction));
  EXPECT_NEAR(direction.y, 1.0f, 1e-3f);
  // Two equal positions leave a zero vector, which cannot be normalised, so the call reports
  // failure.
  brute.position = hero.position;
  EXPECT_FALSE(reactions.GetLockedTargetDirection(&direction)) << "no direction to a target on her";
  world.Kill(brute);
  EXPECT_FALSE(reactions.GetLockedTargetDirection(&direction));
}

}  // namespace combat_reactions_test
}  // namespace test_player
