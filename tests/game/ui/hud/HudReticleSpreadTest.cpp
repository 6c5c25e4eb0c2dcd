// The reticle's spread: the bow's draw narrows it, a released charge shrinks away, an
// overcharge grows it, movement opens it by at most a third, stepping toward it a frame at a time.
#include "game/ui/hud/HudReticleSpread.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using zyn::ReticleSpreadInput;
using zyn::ReticleSpreadTuning;

TEST(HudReticleSpread, DrawingTheBowNarrowsTheReticleUntilItsLongestCharge) {
  zyn::ReticleElement reticle;
  const ReticleSpreadInput drawing{0.5f, true, 2.0f, 0.0f, 300.0f};
  const float expected[] = {75.0f, 50.0f, 25.0f, 0.0f, 0.0f};
  for (float percent : expected) EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, drawing, {}), percent);
  EXPECT_FLOAT_EQ(reticle.chargeState[zyn::kReticleCharge], 2.0f) << "not past the longest charge";

  // Released, the charge itself is the part and shrinks by 12 a frame, not below 0.
  reticle.chargeState[zyn::kReticleCharge] = 30.0f;
  const ReticleSpreadInput released{0.5f, false, 2.0f, 0.0f, 300.0f};
  for (float percent : {18.0f, 6.0f, 0.0f, 0.0f}) EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, released, {}), percent);

  // An overcharge grows it by 3 a frame, up to 100, while its time runs.
  reticle.chargeState[zyn::kReticleCharge] = 98.0f;
  reticle.chargeState[zyn::kReticleOvercharge] = 0.6f;
  EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, released, {}), 100.0f);
  EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, released, {}), 100.0f);
  EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, released, {}), 88.0f) << "the overcharge has run out";
}

TEST(HudReticleSpread, MovementOpensItByAtMostAThirdAStepAFrameAndNeverPastTheBounds) {
  struct Case {
    const char* what;
    float speed, maxSpeed;
    float target;
  };
  const Case cases[] = {
      {"still", 0.1f, 300.0f, 0.0f},
      {"half speed", 150.0f, 300.0f, 16.666666f},
      {"full speed", 300.0f, 300.0f, 33.333332f},
      {"past the maximum", 900.0f, 300.0f, 33.333332f},
      {"no maximum", 50.0f, 0.0f, 33.333332f},
      {"a maximum that is not a number", 50.0f, std::numeric_limits<float>::quiet_NaN(), 33.333332f},
      {"a negative maximum", 50.0f, -10.0f, 33.333332f},
  };
  for (const Case& c : cases) {
    zyn::ReticleElement reticle;
    const ReticleSpreadInput moving{0.033f, false, 0.0f, c.speed, c.maxSpeed};
    float percent = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
      percent = zyn::StepReticleSpread(reticle, moving, {});
      EXPECT_LE(reticle.chargeState[zyn::kReticleSpreadTarget], 33.333332f) << c.what;
      EXPECT_GE(percent, 0.0f) << c.what;
      EXPECT_LE(percent, 100.0f) << c.what;
      if (frame == 0) {
        EXPECT_FLOAT_EQ(percent, std::min(c.target, 6.0f)) << c.what << ": one step";
      }
    }
    EXPECT_FLOAT_EQ(percent, c.target) << c.what;
  }

  // Stopping brings it back down by the step, not below 0; a full charge and full movement stay at 100.
  zyn::ReticleElement reticle;
  reticle.chargeState[zyn::kReticleSpread] = 20.0f;
  const ReticleSpreadInput still{0.033f, false, 0.0f, 0.0f, 300.0f};
  for (float percent : {14.0f, 8.0f, 2.0f, 0.0f}) EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, still, {}), percent);
  reticle.chargeState[zyn::kReticleSpread] = 33.333332f;
  reticle.chargeState[zyn::kReticleCharge] = 100.0f;
  reticle.chargeState[zyn::kReticleOvercharge] = 5.0f;
  EXPECT_FLOAT_EQ(zyn::StepReticleSpread(reticle, {0.033f, false, 0.0f, 300.0f, 300.0f}, ReticleSpreadTuning{}), 100.0f);
}

}  // namespace
