// The corrections of an aimed throw between simulated arcs.
#include <gtest/gtest.h>

#include "game/physics/families/thrown/ThrowRefinement.h"

namespace {

using zyn::Vector3;

// A throw from the origin at a target 20 ahead on level ground; tolerance 2 (a band of +-1).
zyn::ThrowFrame LevelFrame() {
  return {{0, 0, 0, 0}, {20, 0, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, 20.0f, 20.0f, 0.0f, 0.0f};
}

zyn::ThrowRefinement Refinement() { return {LevelFrame(), {0, 0, 4, 0}, {5, 0, 0, 0}, 1.0f, 2.0f}; }

const zyn::ArcOutcome kWallShort = {{10, 0, 3, 0}, {5, 0, 4, 0}, true, {-1, 0, 0, 0}};
const zyn::ArcOutcome kOverhang = {{10, 0, 3, 0}, {5, 0, 4, 0}, true, {0, 0, -1, 0}};

TEST(ThrowRefinement, FiveWallHitsRaiseTheVerticalPartThenTheSixthSettlesOnTheFirst) {
  zyn::ThrowRefinement refine = Refinement();
  float expected = 4.0f;
  for (uint32_t pass = 0; pass < zyn::ThrowRefinement::kRaises; ++pass) {
    refine.Pass(kWallShort, pass);
    expected *= 1.25f;
    EXPECT_FLOAT_EQ(refine.Vertical().z, expected) << pass;
    EXPECT_FALSE(refine.Settled());
  }
  refine.Pass(kWallShort, 5);
  EXPECT_TRUE(refine.Settled());
  // The first hit's vertical part (4), then halved as it lies in [2, 12).
  EXPECT_FLOAT_EQ(refine.Vertical().z, 2.0f);
  refine.Pass(kOverhang, 6);
  EXPECT_FLOAT_EQ(refine.Vertical().z, 1.5f);
  EXPECT_FALSE(refine.Ended());
}

TEST(ThrowRefinement, AnOverhangBeforeAnyWallLowersAndOneAfterAWallSettles) {
  zyn::ThrowRefinement lowered = Refinement();
  lowered.Pass(kOverhang, 0);
  EXPECT_FLOAT_EQ(lowered.Vertical().z, 3.0f);
  EXPECT_FALSE(lowered.Settled());

  zyn::ThrowRefinement settled = Refinement();
  settled.Pass(kWallShort, 0);  // 5
  settled.Pass(kOverhang, 1);   // back to 4, halved
  EXPECT_TRUE(settled.Settled());
  EXPECT_EQ(settled.RaiseCount(), 6u);
  EXPECT_FLOAT_EQ(settled.Vertical().z, 2.0f);
}

TEST(ThrowRefinement, AnArcEndingWithinTheBandEndsWithItsVelocity) {
  zyn::ThrowRefinement refine = Refinement();
  refine.Pass({{19.5f, 0, 0, 0}, {10, 0, 5, 0}, false, {}}, 0);
  EXPECT_TRUE(refine.Ended());
  EXPECT_EQ(refine.Result().x, 5.0f);
  EXPECT_EQ(refine.Result().z, 4.0f);
}

TEST(ThrowRefinement, ShortArcsLengthenLongOnesShortenAndTheBestIsKept) {
  zyn::ThrowRefinement refine = Refinement();
  // Lands 10 short with its apex well above: the horizontal part grows by min(10 / 10, 1) = 1,
  // but a stride that long with a big growth takes 1.1 instead.
  refine.Pass({{10, 0, 0, 0}, {5, 0, 5, 0}, false, {}}, 0);
  EXPECT_FLOAT_EQ(refine.Horizontal().x, 5.5f);
  // Lands 4 beyond with the apex past the target: shrunk by 4 / 20, doubled as it is small.
  refine.Pass({{24, 0, 0, 0}, {21, 0, 5, 0}, false, {}}, 1);
  EXPECT_FLOAT_EQ(refine.Horizontal().x, 5.5f * 0.6f);
  EXPECT_FALSE(refine.Ended());
  // The second arc (score 4) beat the first (10): its velocity, from before the shrink, is kept.
  EXPECT_FLOAT_EQ(refine.Result().x, 5.5f);
}

TEST(ThrowRefinement, AnApexBelowTheTargetRaisesTheVerticalPartLimitedInTheFirstPasses) {
  zyn::ThrowFrame frame = LevelFrame();
  frame.target.z = 10.0f;
  frame.fallToTarget = -10.0f;
  frame.rise = 10.0f;
  zyn::ThrowRefinement refine(frame, {0, 0, 4, 0}, {5, 0, 0, 0}, 1.0f, 2.0f);
  // m = dot(down, target - apex) - 1 = -(10 - 2) - 1 = -9; f = 9 / (-9 + 10) = 9, limited to 0.67.
  refine.Pass({{20, 0, 0, 0}, {10, 0, 2, 0}, false, {}}, 0);
  EXPECT_FLOAT_EQ(refine.Vertical().z, 4.0f * 1.67f);
  refine.Pass({{20, 0, 0, 0}, {10, 0, 2, 0}, false, {}}, 2);
  EXPECT_FLOAT_EQ(refine.Vertical().z, 4.0f * 1.67f * 10.0f);
}

}  // namespace
