// The condition toolkit: selectors, negation, the per-check cache, edges, comparisons, flag
// words, and the heading, side, move-direction and speed classifications with hysteresis.

#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "game/player/conditions/ConditionClock.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace state_control_conditions_test {

using packer::FloatValue;
using packer::StateControlDefinitionSource;
using packer::StateSource;

// Limits in a state's values are in degrees, but the checks take headings in radians.
constexpr float kDeg = zyn::kPi / 180.0f;

zyn::StateControlCondition Selector(int16_t selector, bool negate = false) {
  zyn::StateControlCondition c{};
  c.operand = static_cast<uint16_t>(selector);
  c.flags = negate ? zyn::StateControlCondition::kNegate : 0;
  return c;
}

// Selector(0) supplies the negation flag; the kind and the operand are then replaced, and the
// operand keeps all 32 bits instead of 16.
zyn::StateControlCondition Literal(int32_t operand, bool negate = false) {
  zyn::StateControlCondition c = Selector(0, negate);
  c.operandKind = zyn::StateControlCondition::kLiteral;
  c.operand = static_cast<uint32_t>(operand);
  return c;
}

// One state whose values the test gives.
zyn::StateControl& Control(test::StateControlRig& rig, std::vector<packer::StateControlValueSource> values = {}) {
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = std::move(values)}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  // Start puts the control into state 0, whose values the checks then read; entries left out fall
  // back on defaults.
  sc.Start();
  return sc;
}

TEST(StateControlConditions, TestBoolAndNegation) {
  struct Case {
    int16_t selector;
    bool negate;
    bool b;
    bool expected;
  };
  // Selector 0 wants false, 1 wants true, and negation turns them round. The unknown selector 999
  // fails either way, so negation must not turn a failed lookup into a pass.
  const Case cases[] = {{0, false, false, true}, {0, false, true, false}, {1, false, true, true},
                        {1, true, true, false},  {0, true, false, false}, {999, false, true, false},
                        {999, true, true, false}};
  for (const Case& c : cases) {
    const zyn::StateControlCondition cond = Selector(c.selector, c.negate);
    EXPECT_EQ(zyn::StateControl::TestBool(&cond, c.b), c.expected) << c.selector << " " << c.negate << " " << c.b;
  }
}

// Global because TestEdge takes a plain function pointer, which cannot carry the wanted result.
bool g_predicate = false;
bool Predicate(zyn::StateControl*, const zyn::StateControlCondition*) { return g_predicate; }

// Selector 3 holds on the change to true, 1 while the value is true, 2 on the change to false.
// Raising checkStamp begins a new check; without it the cached value is used and a change of
// g_predicate goes unseen.
TEST(StateControlConditions, TestEdgeSeesAPressOnlyInTheFirstCheckAfterIt) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition pressed = Selector(3), held = Selector(1), released = Selector(2);
  g_predicate = false;
  ++sc.checkStamp;
  EXPECT_FALSE(zyn::StateControl::TestEdge(&sc, &cache, &pressed, &Predicate));
  g_predicate = true;
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestEdge(&sc, &cache, &pressed, &Predicate));
  EXPECT_TRUE(zyn::StateControl::TestEdge(&sc, &cache, &held, &Predicate)) << "same check: cached";
  ++sc.checkStamp;
  EXPECT_FALSE(zyn::StateControl::TestEdge(&sc, &cache, &pressed, &Predicate));
  EXPECT_TRUE(zyn::StateControl::TestEdge(&sc, &cache, &held, &Predicate));
  g_predicate = false;
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestEdge(&sc, &cache, &released, &Predicate));
}

TEST(StateControlConditions, ComparisonsAndCounts) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition five = Literal(5), notFive = Literal(5, true);
  // The last argument picks the comparison: mode 0 takes 5.0 but not 5.001, mode 1 takes 5 but not
  // 4, and mode 2 takes 4.
  EXPECT_TRUE(zyn::StateControl::CompareInt(&sc, &cache, &five, 5, 1));
  EXPECT_FALSE(zyn::StateControl::CompareInt(&sc, &cache, &five, 4, 1));
  EXPECT_TRUE(zyn::StateControl::CompareInt(&sc, &cache, &five, 4, 2));
  EXPECT_FALSE(zyn::StateControl::CompareInt(&sc, &cache, &notFive, 5, 0));
  EXPECT_TRUE(zyn::StateControl::CompareFloat(&sc, &cache, &five, 5.0f, 0));
  EXPECT_FALSE(zyn::StateControl::CompareFloat(&sc, &cache, &five, 5.001f, 0));
  // NaN fails every ordered comparison, so mode 2 cannot be written as the negation of "greater
  // than", which would let it pass.
  EXPECT_FALSE(zyn::StateControl::CompareFloat(&sc, &cache, &five, std::nanf(""), 2)) << "unordered";
  // The count is read from the cache, not passed in; selector 452 holds for 3.
  cache.value = 3;
  const zyn::StateControlCondition three = Selector(452), other = Selector(460, true);
  EXPECT_TRUE(zyn::StateControl::TestCountSelector(&sc, &cache, &three));
  EXPECT_FALSE(zyn::StateControl::TestCountSelector(&sc, &cache, &other)) << "no negation outside 450-454";
}

TEST(StateControlConditions, FlagWordSelectors) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  zyn::StateControlConditionCache cache{};
  struct Case {
    int16_t selector;
    uint32_t flags;
    bool expected;
  };
  // Bits 0 and 31 do not satisfy selector 1, while 4 does, and bit 31 does not disturb selector 0.
  // Selector 601 takes bit 26 alone but not bit 27, and the unknown 700 fails with every bit set.
  const Case cases[] = {{0, 0, true},           {0, 0x80000000u, true}, {1, 0x80000001u, false}, {1, 4, true},
                        {600, 1u << 4, true},   {601, 1u << 26, true},  {601, 1u << 27, false},  {602, 1u << 22, false},
                        {616, 1u << 29, true},  {620, 1u << 25, true},  {620, 1u << 5, false},   {626, 1u << 23, true},
                        {628, 1u << 30, false}, {700, ~0u, false}};
  for (const Case& c : cases) {
    const zyn::StateControlCondition cond = Selector(c.selector);
    EXPECT_EQ(zyn::StateControl::TestFlagWord(&sc, &cache, &cond, c.flags, nullptr, 0.0f), c.expected) << c.selector;
  }
  // Installed after the table, whose row for 601 and bit 27 expects false as long as this test is
  // not in place.
  zyn::GetMarkupSelectorTests().test601 = [](const zyn::Markup*) { return true; };
  const zyn::StateControlCondition cond = Selector(601);
  EXPECT_TRUE(zyn::StateControl::TestFlagWord(&sc, &cache, &cond, 1u << 27, nullptr, 0.0f)) << "the installed test";
  // Bit 27 is missing from flags 0, so the selector fails although the installed test returns
  // true: the test is needed in addition to the bit.
  EXPECT_FALSE(zyn::StateControl::TestTargetFlags(&sc, &cache, &cond, nullptr, 0.0f)) << "no markup: flags 0";
}

TEST(StateControlConditions, HeadingSectorsKeepThePreviousSectorWithinTheMargin) {
  test::StateControlRig rig;
  // Front runs from -45 to 45 degrees, left from 45 to 135, right from -135 to -45, and back lies
  // beyond 135 on both sides; the margin is 10.
  zyn::StateControl& sc = Control(rig, {FloatValue(173, 45), FloatValue(174, 135), FloatValue(175, -135),
                                        FloatValue(176, -45), FloatValue(179, 10)});
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition front = Selector(410), left = Selector(412), back = Selector(411);
  EXPECT_TRUE(zyn::StateControl::TestHeadingSector(&sc, &cache, &front, 50 * kDeg, true))
      << "front widened by the margin";
  EXPECT_EQ(sc.work.sectorFlags, 1u);
  // 60 degrees is past the widened front limit of 45 + 10 = 55, so left, flag 4, becomes the
  // previous sector.
  EXPECT_TRUE(zyn::StateControl::TestHeadingSector(&sc, &cache, &left, 60 * kDeg, true));
  EXPECT_EQ(sc.work.sectorFlags, 4u);
  EXPECT_EQ(sc.work.sectorTime, rig.clock.playMs);
  // Left now reaches down to 45 - 10 = 35 degrees, so 40 stays left where the bare limits would
  // give front.
  EXPECT_TRUE(zyn::StateControl::TestHeadingSector(&sc, &cache, &left, 40 * kDeg, false)) << "left keeps it now";
  EXPECT_TRUE(zyn::StateControl::TestHeadingSector(&sc, &cache, &back, 170 * kDeg, false));
  // A literal asks for a heading within that many degrees of zero on either side: -25 is within
  // 30, 35 is not.
  const zyn::StateControlCondition within = Literal(30);
  EXPECT_TRUE(zyn::StateControl::TestHeadingSector(&sc, &cache, &within, -25 * kDeg, false));
  EXPECT_FALSE(zyn::StateControl::TestHeadingSector(&sc, &cache, &within, 35 * kDeg, false));
}

TEST(StateControlConditions, Selector424AsksThePlayersInputHeading) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig, {FloatValue(173, 45), FloatValue(174, 135), FloatValue(175, -135),
                                        FloatValue(176, -45)});
  zyn::StateControlConditionCache cache{};
  // The heading argument is 0 in all three calls, so the answers follow the player's input heading
  // alone: 10 degrees is inside the front limits, 100 is outside.
  const zyn::StateControlCondition second = Selector(424);
  EXPECT_FALSE(zyn::StateControl::TestHeadingSector(&sc, &cache, &second, 0.0f, false)) << "no player";
  rig.ownerSide.hasPlayer = true;
  rig.ownerSide.inputHeading = 10 * kDeg;
  EXPECT_TRUE(zyn::StateControl::TestHeadingSector(&sc, &cache, &second, 0.0f, false));
  rig.ownerSide.inputHeading = 100 * kDeg;
  EXPECT_FALSE(zyn::StateControl::TestHeadingSector(&sc, &cache, &second, 0.0f, false));
}

TEST(StateControlConditions, SideSectorsSplitAtZeroWithTheMargin) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig, {FloatValue(179, 10)});
  const zyn::StateControlCondition left = Selector(412), right = Selector(413);
  zyn::StateControlConditionCache cache{};
  EXPECT_TRUE(zyn::StateControl::TestSideSector(&sc, &cache, &left, 0.3f));
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestSideSector(&sc, &cache, &right, -0.1f));
  // Makes left the previous sector by hand. The margin then carries left down to -10 degrees, and
  // -0.1 radians is about -5.7, so the angle that tested as right above now tests as left.
  sc.work.sectorFlags = 4;
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestSideSector(&sc, &cache, &left, -0.1f)) << "within the margin of left";
}

TEST(StateControlConditions, MoveSectorsAddTheVerticalOnes) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig, {FloatValue(177, -45), FloatValue(178, 45)});
  zyn::StateControlConditionCache cache{};
  const zyn::Vector3 ahead = zyn::DirectionFromHeading(0.0f);
  const zyn::StateControlCondition front = Selector(410), up = Selector(423), either = Selector(450);
  EXPECT_TRUE(zyn::StateControl::TestMoveSector(&sc, &cache, &front, &ahead, true));
  EXPECT_EQ(sc.work.sectorFlags, 1u);
  EXPECT_FALSE(zyn::StateControl::TestMoveSector(&sc, &cache, &up, &ahead, false));
  // A zero vector has no heading, and an angle computed from it could pass for level and ahead, so
  // it has to be refused.
  const zyn::Vector3 none{0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(zyn::StateControl::TestMoveSector(&sc, &cache, &either, &none, false)) << "no direction";
}

TEST(StateControlConditions, MoveSectorsByDefaultMarkOnlySteepDirectionsUpOrDown) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig, {});
  const zyn::StateControlCondition up = Selector(423), down = Selector(422);
  // The slight rows rise or fall by atan(0.3 / 1), about 17 degrees, and the steep ones by atan(1
  // / 0.3), about 73, so the default limits must lie between the two.
  struct Case {
    const char* name;
    zyn::Vector3 direction;
    bool up, down;
  } const cases[] = {
      {"level", zyn::DirectionFromHeading(0.5f), false, false},
      {"a little raised", zyn::Vector3{0.0f, -1.0f, 0.3f, 0.0f}, false, false},
      {"a little lowered", zyn::Vector3{0.0f, -1.0f, -0.3f, 0.0f}, false, false},
      {"steeply raised", zyn::Vector3{0.0f, -0.3f, 1.0f, 0.0f}, true, false},
      {"steeply lowered", zyn::Vector3{0.0f, -0.3f, -1.0f, 0.0f}, false, true},
  };
  for (const Case& c : cases) {
    // A new cache per row, as checkStamp does not move in this loop and a cache from the row
    // before could still count as valid.
    zyn::StateControlConditionCache cache{};
    EXPECT_EQ(zyn::StateControl::TestMoveSector(&sc, &cache, &up, &c.direction, false), c.up) << c.name;
    EXPECT_EQ(zyn::StateControl::TestMoveSector(&sc, &cache, &down, &c.direction, false), c.down) << c.name;
  }
}

TEST(StateControlConditions, FramesSinceAStampCountTheSpanModuloTheClock) {
  // Time is in milliseconds, at 30 frames a second. 0xFFFFFC18 is 1000 below 2^32, so with now at
  // 1000 the unsigned span is 2000, or 60 frames. In the last row 180000000 * 30 is 5.4 billion,
  // past 32 bits, so the product needs a wider type before the division by 1000.
  struct Case {
    const char* name;
    uint32_t stamp, now, frames;
  } const cases[] = {
      {"one second", 1000, 2000, 30},
      {"a stamp from before the clock wrapped", 0xFFFFFC18u, 1000, 60},
      {"fifty hours: 32 bits would wrap the scaled span", 0, 180000000u, 5400000u},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::conditions::FramesBetween(c.stamp, c.now), c.frames) << c.name;
}

TEST(StateControlConditions, SpeedBandsKeepTheirBandAtTheLimit) {
  test::StateControlRig rig;
  // The limits are 2, 5 and 9 with margins of 0.5. 3.0 is past 2 + 0.5, so the band moves to walk;
  // 1.7 is above 2 - 0.5 = 1.5, so walk is kept; 10 is past 9 + 0.5.
  zyn::StateControl& sc = Control(rig, {FloatValue(207, 2), FloatValue(208, 5), FloatValue(209, 9),
                                        FloatValue(210, 0.5f), FloatValue(211, 0.5f), FloatValue(212, 0.5f)});
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition slow = Selector(401), walk = Selector(402), fast = Selector(404);
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestSpeedBand(&sc, &cache, &slow, 2.0f)) << "at S1 with the previous band 1";
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestSpeedBand(&sc, &cache, &walk, 3.0f));
  EXPECT_EQ(sc.work.speedBandTime, rig.clock.playMs);
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestSpeedBand(&sc, &cache, &walk, 1.7f)) << "below S1 within the margin";
  ++sc.checkStamp;
  EXPECT_TRUE(zyn::StateControl::TestSpeedBand(&sc, &cache, &fast, 10.0f));
}

TEST(StateControlConditions, AllControllersAllowSkipsMissingControllers) {
  test::StateControlRig rig;
  StateControlDefinitionSource allow, refuse;
  allow.states = {StateSource{.values = {packer::BoolValue(250, true)}}};
  refuse.states = {StateSource{.values = {packer::BoolValue(250, false)}}};
  const test::PlacedDefinitions& defs = rig.Load({allow, refuse});
  zyn::StateControl& a = rig.Make(defs, 0);
  zyn::StateControl& b = rig.Make(defs, 1);
  a.Start();
  b.Start();
  EXPECT_TRUE(zyn::StateControl::AllControllersAllow(&a, 250)) << "no player: no controllers";
  rig.ownerSide.controllers[0] = &a;
  rig.ownerSide.controllers[3] = &a;
  EXPECT_TRUE(zyn::StateControl::AllControllersAllow(&a, 250)) << "two controllers missing do not refuse";
  // One refusal decides the answer, even though the call is made on a, whose own entry 250 is
  // true.
  rig.ownerSide.controllers[2] = &b;
  EXPECT_FALSE(zyn::StateControl::AllControllersAllow(&a, 250));
}

TEST(StateControlConditions, EntryCodesAndDirections) {
  struct Case {
    int32_t value;
    int32_t code;
  };
  const Case cases[] = {{410, 1}, {415, 2}, {452, 3}, {417, 4}, {450, 5}, {451, 6}, {400, 0}};
  for (const Case& c : cases) {
    test::StateControlRig rig;
    // Both entries take the row's value, so one control serves both functions. 400 maps to no
    // sector and gives 0, yet its direction still has z at -1.
    zyn::StateControl& sc = Control(rig, {packer::IntValue(172, c.value), packer::IntValue(566, c.value)});
    EXPECT_EQ(zyn::StateControl::SectorFromEntry(&sc), c.code) << c.value;
    zyn::Vector3 d{};
    zyn::StateControl::DirectionFromEntry(&d, &sc);
    EXPECT_EQ(d.z, -1.0f);
  }
}

TEST(StateControlConditions, TheDefaultConditionHoldsAndStampsItsCache) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  zyn::StateControlConditionCache cache{0, 0, 9, 0};
  // The condition is null and must not be read. The cache still has to be written: its value
  // becomes 0 and CacheValid accepts it for the current check.
  EXPECT_TRUE(zyn::StateControl::DefaultCondition(&sc, &cache, nullptr));
  EXPECT_EQ(cache.value, 0u);
  EXPECT_TRUE(zyn::StateControl::CacheValid(&sc, &cache));
}

}  // namespace state_control_conditions_test
