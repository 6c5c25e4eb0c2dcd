/*
 * Checks small game helpers with plain values; no game world is set up. Most tests put inputs on
 * and just beyond a limit and compare the answer with a literal. The global flag set and the
 * response curves live outside the tests, so their tests reset or initialise them before reading.
 */
#include <gtest/gtest.h>

#include "game/player/PlayerOperations.h"
#include "game/player/records/PlayerTraitSet.h"

namespace player_operations_test {

constexpr float kPi = 3.14159265358979f;

TEST(PlayerOperationsTest, DirectionCodesSplitTheCircleAtTheQuarterTurns) {
  struct Case {
    float heading;
    uint32_t code;
  };
  // The borders belong to the turned side: exactly a quarter of pi already gives 0x1000003 instead
  // of the forward 0x1000001, and three quarters already gives 0x1000002.
  const Case cases[] = {{0.0f, 0x1000001}, {kPi / 4.0f, 0x1000003}, {-kPi / 4.0f, 0x1000004},
                        {kPi / 2.0f, 0x1000003}, {-kPi / 2.0f, 0x1000004}, {kPi, 0x1000002},
                        {3.0f * kPi / 4.0f, 0x1000002}};
  for (const Case& c : cases) EXPECT_EQ(zyn::GetAngleDirectionCode(c.heading, 0.0f), c.code) << c.heading;
}

TEST(PlayerOperationsTest, MirroredLimbOpsSwapInPairsAndOthersStay) {
  // The swap works both ways, 46 to 48 and back, while 47 between them maps to itself.
  EXPECT_EQ(zyn::MirrorLimbOp(46), 48u);
  EXPECT_EQ(zyn::MirrorLimbOp(48), 46u);
  EXPECT_EQ(zyn::MirrorLimbOp(47), 47u);
  EXPECT_EQ(zyn::MirrorLimbOp(117), 116u);
  EXPECT_EQ(zyn::MirrorLimbOp(0), 0u);
}

TEST(PlayerOperationsTest, MarkupParametersClampToTheSegment) {
  const zyn::Vector3 a = {0.0f, 0.0f, 0.0f, 0.0f};
  const zyn::Vector3 b = {10.0f, 0.0f, 0.0f, 0.0f};
  zyn::Vector3 closest = {};
  // The point projects onto the far end, yet the parameter stops at 0.999999 and never reaches 1,
  // while the closest point is still the exact end, 10.
  EXPECT_EQ(zyn::ClampMarkupParameter(&closest, a, b, {10.0f, 3.0f, 0.0f, 0.0f}), 0.999999f);
  EXPECT_EQ(closest.x, 10.0f);
  EXPECT_EQ(zyn::ClampMarkupParameter(&closest, a, b, {-1.0f, 0.0f, 0.0f, 0.0f}), 0.0f);
  EXPECT_EQ(closest.x, 0.0f);
  // 2.5 along a segment of length 10 gives 0.25; the sideways offset of 1 plays no part.
  EXPECT_FLOAT_EQ(zyn::ClampMarkupParameter(&closest, a, b, {2.5f, 1.0f, 0.0f, 0.0f}), 0.25f);
  EXPECT_FLOAT_EQ(closest.x, 2.5f);
  EXPECT_EQ(zyn::ClampMarkupParameter(&closest, a, a, {4.0f, 0.0f, 0.0f, 0.0f}), 0.0f) << "a degenerate segment";
}

TEST(PlayerOperationsTest, SpecialSlotIdsRunFromMinus107ToMinus101) {
  EXPECT_FALSE(zyn::IsSpecialSlotId(-100));
  EXPECT_TRUE(zyn::IsSpecialSlotId(-101));
  EXPECT_TRUE(zyn::IsSpecialSlotId(-107));
  EXPECT_FALSE(zyn::IsSpecialSlotId(-108));
  EXPECT_EQ(zyn::GetSpecialSlotItem(nullptr, -107), nullptr) << "no inventory";
}

TEST(PlayerOperationsTest, TheFlagSetHoldsFlagsOneToSixtyFourOnly) {
  zyn::ResetGlobalFlags();
  EXPECT_FALSE(zyn::TestGlobalFlag(0));
  zyn::SetFlagOfSet(1, true);
  zyn::SetFlagOfSet(64, true);
  zyn::SetFlagOfSet(65, true);  // outside the set: nothing
  EXPECT_TRUE(zyn::TestGlobalFlag(1));
  EXPECT_TRUE(zyn::TestGlobalFlag(64));
  EXPECT_FALSE(zyn::TestGlobalFlag(2));
  EXPECT_FALSE(zyn::TestGlobalFlag(65));
  EXPECT_FALSE(zyn::TestGlobalFlag(1000));
  zyn::SetGlobalFlag(33);
  // Flag 33 is reported as the last one although the higher flag 64 was set before it.
  EXPECT_EQ(zyn::GetGlobalFlagWord(), 2u);
  EXPECT_EQ(zyn::GetLastGlobalFlag(), 33u);
  zyn::ResetGlobalFlags();
}

TEST(PlayerOperationsTest, TraitCountsStopAtTheTableWhateverTheDataSays) {
  zyn::PlayerTraitSet traits;
  traits.SetDefinedCount(7);
  traits.Gain(0);
  traits.Gain(3);
  traits.Gain(6);
  traits.Gain(9);  // beyond N: not counted
  EXPECT_EQ(traits.CountTraits(), 3u);
  // 3 of 7 is 42.86 percent, cut to 42.
  EXPECT_EQ(traits.GetPercentGained(), 42u);
  EXPECT_EQ(traits.HasTrait(300), 0) << "past the table";
  EXPECT_EQ(traits.HasTrait(255), 0);
  traits.Gain(255);
  EXPECT_EQ(traits.HasTrait(255), 1);
  traits.SetDefinedCount(1000);  // more than the table holds
  // With the count above the table size, 0, 3, 6, 9 and 255 are all counted: five.
  EXPECT_EQ(traits.CountTraits(), 5u);
  traits.SetDefinedCount(0);
  EXPECT_EQ(traits.GetPercentGained(), 0u);
  EXPECT_EQ(zyn::PlayerTraitSet::GetPairedTrait(73), 250u);
  EXPECT_EQ(zyn::PlayerTraitSet::GetPairedTrait(72), 0u);
  traits.Gain(249);
  EXPECT_EQ(traits.HasPairedTrait(14), 1);
  // Trait 0 is held here, so this 0 cannot come from looking up trait 0.
  EXPECT_EQ(traits.HasPairedTrait(10), 0);
}

TEST(PlayerOperationsTest, RampsAndCurvesFollowTheirTables) {
  EXPECT_EQ(zyn::RampDown(5, 1, 2, 4, 0.25f, 0.5f, 9, 2), 9.0f);
  EXPECT_EQ(zyn::RampDown(3, 1, 2, 4, 0.25f, 0.5f, 9, 2), 1.0f);
  EXPECT_EQ(zyn::RampDown(1.5f, 1, 2, 4, 0.25f, 0.5f, 9, 2), 0.5f);
  EXPECT_EQ(zyn::RampDown(0, 1, 2, 4, 0.25f, 0.5f, 9, 2), 0.0f);
  EXPECT_EQ(zyn::RampUp(5, 1, 2, 4, 8, 1), 8.0f);
  // The results fit a line from 0 at 1 through half at 2 to the full 8 at 4: 3 gives three
  // quarters, 6.
  EXPECT_EQ(zyn::RampUp(3, 1, 2, 4, 8, 1), 6.0f);
  EXPECT_EQ(zyn::RampUp(1.5f, 1, 2, 4, 8, 1), 2.0f);
  EXPECT_EQ(zyn::RampUp(1, 1, 2, 4, 8, 1), 0.0f);
  zyn::InitResponseCurves();
  EXPECT_EQ(zyn::GetResponseCurve(0).count, 0u);
  EXPECT_EQ(zyn::GetResponseCurve(5).count, 6u);
  EXPECT_EQ(zyn::GetResponseCurve(4).points[2], 0.9375f);
  EXPECT_EQ(zyn::GetResponseCurve(99).count, 0u);
}

TEST(PlayerOperationsTest, ActorsSidesAndTheFilter) {
  zyn::CineActor actor{};
  EXPECT_TRUE(zyn::AssignCineActor(1, 1, &actor));
  EXPECT_EQ(actor.actorId, -3);
  EXPECT_EQ(actor.slot, 2);
  EXPECT_FALSE(zyn::AssignCineActor(2, 0, &actor));
  EXPECT_EQ(zyn::CarrySide(true, false), 1);
  EXPECT_EQ(zyn::CarrySide(false, true), 2);
  EXPECT_EQ(zyn::CarrySide(true, true), 0);

  zyn::PositionFilter filter;
  filter.Offer({10.0f, 0.0f, 0.0f, 0.0f});  // 10 from the other slot: kept out
  EXPECT_FALSE(filter.changed);
  filter.Offer({100.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(filter.changed);
  EXPECT_EQ(filter.current, 1u);
  // The accepted position is in slot 0 while current has moved on to slot 1.
  EXPECT_EQ(filter.slots[0].x, 100.0f);
}

}  // namespace player_operations_test
