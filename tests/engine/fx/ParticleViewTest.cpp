/*
 * Checks how a particle is placed and judged for one view: its rotation, orientation frame,
 * projected corners, visibility, tint and eye distance. The functions read the definition's
 * options and an FXView and leave their results in the particle, mostly in its view block. Later
 * checks in a test build on state set by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ParticleView.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

using ParticleViewTest = DefinitionFixture;

// Angles stay within half a turn of zero by adding or taking off one full turn: 3 + 1 = 4 becomes
// 4 - 6.2832.
TEST_F(ParticleViewTest, RotationSpinsWrapsOnceAndFollowsTheMotion) {
  Particle p;
  p.angularSpeeds = {1.0f, 0.0f, -1.0f, 0.0f};
  p.angles = {3.0f, 0.5f, -3.0f, 0.0f};
  UpdateParticleRotation(p, d, 1.0f, nullptr);
  EXPECT_NEAR(p.angles.x, 4.0f - 6.2831855f, 1e-5f);
  EXPECT_FLOAT_EQ(p.angles.y, 0.5f);
  EXPECT_NEAR(p.angles.z, -4.0f + 6.2831855f, 1e-5f);

  // In facing mode 4 the motion since the previous position replaces the angular speeds: (0, 3, 4)
  // / 5 gives y = 0.6. A screen sprite turns that motion into a single angle about z instead.
  Particle moving;
  moving.modeWord = 4u << Particle::kFacingShift;
  moving.position = {0.0f, 3.0f, 4.0f, 0.0f};
  UpdateParticleRotation(moving, d, 1.0f, nullptr);
  EXPECT_FLOAT_EQ(moving.angularSpeeds.y, 0.6f) << "the unit motion becomes the facing direction";
  moving.flags |= Particle::kFlagScreenSprite;
  moving.position = {1.0f, 3.0f, 4.0f, 0.0f};
  moving.previousPosition = {1.0f, 4.0f, 4.0f, 0.0f};
  UpdateParticleRotation(moving, d, 1.0f, nullptr);
  EXPECT_FLOAT_EQ(moving.angles.z, std::atan2(0.0f, 1.0f));

  Particle still;
  still.modeWord = 7u << Particle::kFacingShift;
  still.angularSpeeds = {1.0f, 1.0f, 1.0f, 0.0f};
  UpdateParticleRotation(still, d, 1.0f, nullptr);
  EXPECT_FLOAT_EQ(still.angles.x, 0.0f);
}

// The first vector wins: it is scaled to length 1 and kept as row 1, while the second is only a
// hint. (0, 1, 1) x (0, 1, 0) gives the side (-1, 0, 0). Parallel vectors have no cross product to
// use and get a fixed side, and a zero first vector gives the identity's diagonal.
TEST_F(ParticleViewTest, OrientationFromVectorsBuildsAnOrthonormalFrame) {
  const Matrix m = OrientationFromVectors({0, 2, 0, 0}, {0, 1, 1, 0}, true);
  EXPECT_NEAR(m.m[0][0], -1.0f, 1e-5f) << "side = o x f";
  EXPECT_NEAR(m.m[1][1], 1.0f, 1e-5f);
  EXPECT_NEAR(m.m[2][2], 1.0f, 1e-5f) << "o rebuilt square to f";
  const Matrix parallel = OrientationFromVectors({0, 1, 0, 0}, {0, 3, 0, 0}, true);
  EXPECT_FLOAT_EQ(parallel.m[0][0], -1.0f) << "a zero side";
  const Matrix none = OrientationFromVectors({0, 0, 0, 0}, {0, 1, 0, 0}, true);
  EXPECT_FLOAT_EQ(none.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(none.m[1][1], 1.0f);
}

// The corner moves from depth 10 to 15, so its x is scaled by 15 / 10 to 1.5. The ratio of x to y,
// and with it the place on screen, stays 0.1.
TEST_F(ParticleViewTest, CornersMoveAlongTheViewKeepingTheirLook) {
  FXView view;
  view.eye = {0.0f, 0.0f, 0.0f, 0.0f};
  Particle p;
  p.view.orientation.BuildTranslation({0.0f, 10.0f, 0.0f, 1.0f});
  p.cornerOffsets[0] = {1.0f, 0.0f, 0.0f, 0.0f};
  TransformParticleCorners(p, d, view);
  EXPECT_FLOAT_EQ(p.view.corners[0].x, 1.0f);
  EXPECT_FLOAT_EQ(p.view.corners[0].y, 10.0f);
  d.params[41] = 5.0f;
  TransformParticleCorners(p, d, view);
  EXPECT_FLOAT_EQ(p.view.corners[0].y, 15.0f) << "pushed away by parameter 41";
  EXPECT_FLOAT_EQ(p.view.corners[0].x, 1.5f) << "and grown to look the same";
}

// Each check changes one condition of the state before it. Option 36 skips the test against the
// camera's forward direction but keeps the range limit, so 50 passes and 150 fails.
TEST_F(ParticleViewTest, VisibilityByAlphaDistanceAndPlacement) {
  FXView view;
  view.forward = {0.0f, 1.0f, 0.0f, 0.0f};
  d.params[2] = 100.0f;
  Particle p;
  p.worldSize = 2.0f;
  p.view.eyeDistance = 50.0f;
  p.view.orientation.BuildTranslation({0.0f, -50.0f, 0.0f, 1.0f});
  EXPECT_FALSE(TestVisibleInView(p, d, view)) << "no alpha";
  for (Vector4& c : p.view.cornerColours) c.w = 1.0f;
  EXPECT_FALSE(TestVisibleInView(p, d, view)) << "behind the camera";
  d.options[36] = 1;
  EXPECT_TRUE(TestVisibleInView(p, d, view)) << "option 36 in range";
  EXPECT_EQ(p.view.word & ParticleViewBlock::kVisible, 1u);
  p.view.eyeDistance = 150.0f;
  EXPECT_FALSE(TestVisibleInView(p, d, view)) << "but not beyond parameter 2";
  d.options[36] = 0;
  p.view.eyeDistance = 50.0f;
  p.view.orientation.BuildTranslation({0.0f, 50.0f, 0.0f, 1.0f});
  EXPECT_TRUE(TestVisibleInView(p, d, view));
  p.flags |= Particle::kFlagScreenSprite;
  p.position.z = -0.5f;
  EXPECT_FALSE(TestVisibleInView(p, d, view)) << "a sprite behind the screen plane";
}

TEST_F(ParticleViewTest, TintsColoursAndEyeDistances) {
  const Vector4 colour = {0.5f, 0.5f, 0.5f, 0.25f};
  const Vector4 tint = {1.0f, 0.25f, 0.0f, 1.0f};
  struct Case {
    int mode;
    float r, g, b;
  };
  // The numbers follow from the product, sum or difference of colour and tint. Red in mode 1 is
  // 0.5 x 1 x 0.2, in mode 2 (0.5 + 1) x 0.2 and in mode 3 below zero, so 0; mode 0 is the product
  // x 0.4.
  const Case cases[] = {{1, 0.1f, 0.025f, 0.0f}, {2, 0.3f, 0.15f, 0.1f}, {3, 0.0f, 0.05f, 0.1f}, {0, 0.2f, 0.05f, 0.0f}};
  for (const Case& c : cases) {
    const Vector4 r = BlendTint(c.mode, colour, tint);
    EXPECT_NEAR(r.x, c.r, 1e-6f) << c.mode;
    EXPECT_NEAR(r.y, c.g, 1e-6f) << c.mode;
    EXPECT_NEAR(r.z, c.b, 1e-6f) << c.mode;
    EXPECT_FLOAT_EQ(r.w, 0.25f) << "the colour's alpha";
  }
  Particle p;
  p.colour0 = {0.5f, 0.5f, 0.5f, 1.0f};
  EvaluateParticleColour(p, d, {0, 0.0f}, nullptr);
  EXPECT_FLOAT_EQ(p.colour1.x, 0.5f) << "gradients at full keys keep the colour";
  d.options[9] = 3;
  EvaluateParticleColour(p, d, {0, 0.0f}, &tint);
  EXPECT_FLOAT_EQ(p.colour1.x, 0.0f) << "a brighter tint subtracts to 0";

  // Option 2 selects the point measured: the particle itself (10 - 4 = 6), with 3 the position
  // passed in (10), and with 2 no distance at all, stored as 0.
  FXView view;
  view.eye = {0.0f, 0.0f, 10.0f, 0.0f};
  p.position = {0.0f, 0.0f, 4.0f, 0.0f};
  EXPECT_FLOAT_EQ(ParticleEyeDistance(p, d, view, {}, false, nullptr), 6.0f);
  d.options[2] = 3;
  EXPECT_FLOAT_EQ(ParticleEyeDistance(p, d, view, {0.0f, 0.0f, 0.0f, 0.0f}, false, nullptr), 10.0f);
  d.options[2] = 2;
  EXPECT_FLOAT_EQ(ParticleEyeDistance(p, d, view, {}, false, nullptr), 0.0f);
  EXPECT_FLOAT_EQ(p.view.eyeDistance, 0.0f);
}

}  // namespace
}  // namespace zyn
