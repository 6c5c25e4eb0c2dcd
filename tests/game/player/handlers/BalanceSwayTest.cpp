// The balance sway: seeding from the selected block, the code-990 lean, reseeding on a new
// segment or side, the attach heading of a lean and the beam tracking's stick frame.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace balance_sway_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Packs two signed 16-bit numbers into one float-sized word, low half first, because a tuning
// entry holds a float. Halves(30, 40) has the bits 0x0028001E. The casts through uint16_t matter
// for a negative low half: sign extension would otherwise fill the high half with ones. memcpy
// keeps the bit pattern, where a numeric conversion would change it.
float Halves(int16_t low, int16_t high) {
  const uint32_t bits = static_cast<uint16_t>(low) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
// Carries an integer's bits in a float unchanged. Assigning 4 to a float would store the bits of
// 4.0f, and a flag test on that word would see different bits.
float Bits(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

// The default block: angles 10-20 degrees, durations 30-40 and 50-60, step factors 0.5 and 2,
// start delay 7; lean angles 5 and 30 degrees.
test_activities::Tuning BalanceTuning(int32_t leanFlags) {
  // Keys written as 5288 + n lie inside the selected block; 5268, 5272 and 5284 sit below it and
  // hold the lean angles and the flag word, which the caller chooses per test.
  return {{5288 + 4, 10.0f},          {5288 + 8, 20.0f},         {5288 + 12, Halves(30, 40)},
          {5288 + 16, Halves(50, 60)}, {5288 + 28, 0.5f},         {5288 + 32, 2.0f},
          {5288 + 48, Halves(7, 0)},   {5268, 5.0f},              {5272, 30.0f},
          {5284, Bits(leanFlags)}};
}

TEST(BalanceSway, HandlersAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 40, Role::kEnter), &zyn::Balance_Sway_Enter);
  EXPECT_EQ(BoundHandler(0, 41, Role::kEnter), &zyn::Balance_Lean);
  EXPECT_EQ(BoundHandler(0, 41, Role::kContinue), &zyn::Balance_Lean);
  EXPECT_EQ(BoundHandler(0, 41, Role::kPreEnter), &zyn::Balance_Lean);
  EXPECT_EQ(BoundHandler(0, 42, Role::kUpdate), &zyn::Balance_Track_Update);
}

TEST(BalanceSway, SeedDrawsFromTheSelectedBlock) {
  ActivityRig rig(BalanceTuning(0));
  zyn::BalanceState& b = *zyn::GetBalanceState(rig.sc);
  // Non-zero leftovers, so the zeros expected below prove that entering clears the lean instead of
  // finding it already clear.
  b.leanTarget = b.lean = b.slopeValue = 0.4f;
  b.offBalance = 1;
  rig.p.rig.ownerSide.layers[0].flag20 = true;
  zyn::Balance_Sway_Enter(rig.sc);
  EXPECT_FLOAT_EQ(b.startDelay, 7.0f);
  EXPECT_FLOAT_EQ(b.swayStep, 3.0f);  // (2 - 0.5) x 2
  EXPECT_GE(b.firstDuration, 30.0f);
  EXPECT_LE(b.firstDuration, 40.0f);
  EXPECT_GE(b.secondDuration, 50.0f);
  EXPECT_LE(b.secondDuration, 60.0f);
  // The angle is kept in radians while the block gives degrees, and it may be drawn with either
  // sign, so the range check converts it and drops the sign. The small margin absorbs rounding in
  // the conversion.
  const float magnitude = std::fabs(b.swayAngle) / zyn::kRadiansPerDegree;
  EXPECT_GE(magnitude, 10.0f - 1e-3f);
  EXPECT_LE(magnitude, 20.0f + 1e-3f);
  EXPECT_EQ(b.signFlag != 0, b.swayAngle < 0.0f);
  EXPECT_EQ(b.mirrorFlag, 1);
  EXPECT_EQ(b.offBalance, 0);
  EXPECT_FLOAT_EQ(b.leanTarget, 0.0f);
  EXPECT_FLOAT_EQ(b.lean, 0.0f);
}

TEST(BalanceSway, CodeNineNinetyLeansAtOnce) {
  struct Case {
    int32_t flags;
    float headingOff;  // her heading less the reference heading
    float lean;        // a
    float copy;        // b
    int32_t side;
    float delay;
  };
  // The lean is the heading offset as a share of a right angle, with the sign reversed: 45 degrees
  // gives -0.5 and side 1, -67.5 gives 0.75 and side 2. Past a right angle the offset is taken
  // from the opposite heading: 157.5 - 180 = -22.5 degrees, so 0.25 and side 2.
  const Case cases[] = {
      {1, 0.5f * zyn::kHalfPi, -0.5f, -0.5f, 1, 0.0f},   // kept lean value
      {0, 0.5f * zyn::kHalfPi, 0.0f, -0.5f, 1, 1000.0f}, // not kept: held by the delay
      {1, -0.75f * zyn::kHalfPi, 0.75f, 0.75f, 2, 0.0f},
      {1, zyn::kPi - 0.25f * zyn::kHalfPi, 0.25f, 0.25f, 2, 0.0f},  // past a right angle: turned round
  };
  for (const Case& c : cases) {
    ActivityRig rig(BalanceTuning(c.flags));
    rig.SetInt(387, 990);
    zyn::BalanceState& b = *zyn::GetBalanceState(rig.sc);
    // A reference heading other than zero shows that the lean comes from the difference of the two
    // headings, not from her heading alone.
    b.referenceHeading = 0.3f;
    rig.hero->rotation.z = 0.3f + c.headingOff;
    zyn::Balance_Sway_Enter(rig.sc);
    // The block's smallest sway is 10 degrees, so a zero here means this path does not keep a
    // drawn angle.
    EXPECT_FLOAT_EQ(b.swayAngle, 0.0f);
    EXPECT_NEAR(b.leanTarget, c.lean, 1e-4f) << c.headingOff;
    EXPECT_NEAR(b.lean, c.copy, 1e-4f) << c.headingOff;
    EXPECT_EQ(b.leanSide, c.side) << c.headingOff;
    EXPECT_FLOAT_EQ(b.startDelay, c.delay) << c.headingOff;
    // The layer receives b.lean, not b.leanTarget; the second case tells them apart, with -0.5
    // against 0.
    EXPECT_NEAR(rig.p.rig.ownerSide.layers[0].parameters[1], c.copy, 1e-4f);
  }
}

// The steps build on one another: Reseed compares with the segment and side left by the call
// before, so reordering them changes the expected results.
TEST(BalanceSway, ReseedFollowsTheSegmentAndSide) {
  ActivityRig rig(BalanceTuning(0));
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
  zyn::Markup beam = test::MarkupOver(block, 0);
  rig.player->candidateTarget.markup = &beam;
  rig.player->attachParameter = 0.5f;
  zyn::BalanceState& b = *zyn::GetBalanceState(rig.sc);
  rig.hero->rotation.z = zyn::kHalfPi;  // facing +x, along segment 0
  EXPECT_TRUE(zyn::BalanceState::Reseed(b, rig.sc));
  EXPECT_EQ(rig.player->locomotion.attachedSide, 1);
  EXPECT_NEAR(b.referenceHeading, zyn::kHalfPi, 1e-5f);
  EXPECT_NEAR(std::fabs(b.oppositeHeading), zyn::kHalfPi, 1e-5f);
  // A fresh draw would almost surely give another angle, so an equal one backs up the false
  // return.
  const float angle = b.swayAngle;
  EXPECT_FALSE(zyn::BalanceState::Reseed(b, rig.sc));  // nothing changed: no new sway
  EXPECT_FLOAT_EQ(b.swayAngle, angle);
  rig.hero->rotation.z = -zyn::kHalfPi;  // turned round
  EXPECT_TRUE(zyn::BalanceState::Reseed(b, rig.sc));
  EXPECT_EQ(rig.player->locomotion.attachedSide, 2);
  EXPECT_NEAR(b.referenceHeading, -zyn::kHalfPi, 1e-5f);
  // The whole part of the parameter picks the segment, so 1.5 is halfway along segment 1, which
  // runs along +y. She still faces -x, square to it, so her facing favours neither side and 2 is
  // kept. The true result therefore comes from the segment change alone.
  rig.player->attachParameter = 1.5f;  // onto segment 1, facing square to it: the side stays
  EXPECT_TRUE(zyn::BalanceState::Reseed(b, rig.sc));
  EXPECT_EQ(b.segment, 1);
  EXPECT_EQ(rig.player->locomotion.attachedSide, 2);
}

TEST(BalanceSway, LeanTurnsTheAttachHeading) {
  struct Case {
    int32_t flags;
    uint8_t mirror;
    float lean;
    float expected;  // added to her heading, degrees
  };
  // The mirror flag and the sign of the lean each reverse the turn. The 5 degrees act as a floor,
  // not as the start of a ramp: blending from 5 to 30 by 0.05 would give 6.25.
  const Case cases[] = {
      {4, 1, 1.0f, 30.0f},   // full lean: the maximum angle
      {4, 0, 1.0f, -30.0f},
      {4, 1, -1.0f, -30.0f},
      {4, 1, 0.05f, 5.0f},   // a small lean turns by the whole minimum angle
      {4, 0, 0.05f, -5.0f},
  };
  for (const Case& c : cases) {
    ActivityRig rig(BalanceTuning(c.flags));
    zyn::BalanceState& b = *zyn::GetBalanceState(rig.sc);
    b.mirrorFlag = c.mirror;
    b.lean = c.lean;
    rig.hero->rotation.z = 1.0f;
    zyn::Balance_Lean(rig.sc);
    EXPECT_NEAR(rig.player->candidateTarget.attachHeading, 1.0f + c.expected * zyn::kRadiansPerDegree, 1e-4f)
        << c.lean << " " << int(c.mirror);
  }
  // With no lean flags set, the attach heading is the move heading as it stands, and her own
  // rotation plays no part.
  ActivityRig plain(BalanceTuning(0));
  plain.player->moveHeading = 2.5f;
  zyn::Balance_Lean(plain.sc);
  EXPECT_FLOAT_EQ(plain.player->candidateTarget.attachHeading, 2.5f);
}

TEST(BalanceSway, TrackSetsTheTangentAndTheStickFrame) {
  ActivityRig rig(BalanceTuning(0));
  test::MarkupDataBlock block({{0, 0, 0}, {0, 100, 0}});
  zyn::Markup beam = test::MarkupOver(block, 0x10000);
  rig.player->candidateTarget.markup = &beam;
  rig.player->attachParameter = 0.2f;
  rig.hero->rotation.z = zyn::kPi;  // facing +y
  zyn::Balance_Track_Update(rig.sc);
  EXPECT_TRUE(Near(rig.player->locomotion.targetAxis, {0, 1, 0, 0}));
  EXPECT_EQ(rig.player->locomotion.attachedSide, 1);
  EXPECT_TRUE(rig.controls.frames.empty());  // no input device
  // Device 0 counts as a real device. The single frame recorded after this second update also
  // confirms that the first one added none, though it did set the tangent and side.
  rig.controls.device = 0;
  zyn::Balance_Track_Update(rig.sc);
  ASSERT_EQ(rig.controls.frames.size(), 1u);
  // The frame's up is the beam's tangent, and its axes are mutually square: right x up = (-1, 0,
  // 0) x (0, 1, 0) = (0, 0, -1), which is forward. Flipping one axis alone would break that
  // handedness.
  EXPECT_TRUE(Near(rig.controls.frames[0].up, {0, 1, 0, 0}));
  EXPECT_TRUE(Near(rig.controls.frames[0].right, {-1, 0, 0, 0}));
  EXPECT_TRUE(Near(rig.controls.frames[0].forward, {0, 0, -1, 0}));
  EXPECT_FALSE(rig.controls.frames[0].onScreen) << "the beam's stick is read along the ground";
}

}  // namespace balance_sway_test
