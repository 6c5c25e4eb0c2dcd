#include <gtest/gtest.h>

#include "engine/fx/ParticleFacing.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

using ParticleFacingTest = DefinitionFixture;

void SetMode(Particle& p, uint16_t mode) {
  p.modeWord = static_cast<uint16_t>((p.modeWord & ~(Particle::kFacingMask << Particle::kFacingShift)) |
                                     (mode << Particle::kFacingShift));
}

TEST_F(ParticleFacingTest, EachModeGivesItsUnitNormal) {
  FXView view;
  view.eye = {0.0f, 0.0f, 10.0f, 0.0f};
  struct Case {
    uint16_t mode;
    Vector3 direction, previous;
    Vector3 expected;
  };
  const Case cases[] = {
      {1, {}, {}, {0.6f, 0.0f, 0.8f, 0.0f}},                    // towards the eye
      {3, {}, {}, {1.0f, 0.0f, 0.0f, 0.0f}},                    // upright: the eye's way flattened
      {4, {0, 1, 0, 0}, {}, {0.6f, 0.0f, 0.8f, 0.0f}},          // the eye's way square to the direction
      {4, {0.6f, 0, 0.8f, 0}, {}, {0.6f, 0.0f, 0.8f, 0.0f}},    // direction along the eye's way
      {6, {}, {-7.5f, 0, 1.0f, 0}, {0.0f, 0.0f, -1.0f, 0.0f}},  // along the motion
      {6, {}, {-7.5f, 0, 0.0f, 0}, {0.0f, 0.0f, 1.0f, 0.0f}},   // no motion, no step: straight up
      {0, {}, {}, {0.0f, 0.0f, 1.0f, 0.0f}},                    // no rotation: straight up
  };
  for (const Case& c : cases) {
    Particle p;
    p.position = {-7.5f, 0.0f, 0.0f, 0.0f};
    p.previousPosition = c.previous;
    p.angularSpeeds = {c.direction.x, c.direction.y, c.direction.z, 0.0f};
    SetMode(p, c.mode);
    // the eye is at (0, 0, 10): from the particle that is (7.5, 0, 10), length 12.5
    const Vector3 n = ComputeFacing(p, d, view, nullptr);
    EXPECT_NEAR(n.x, c.expected.x, 1e-5f) << c.mode;
    EXPECT_NEAR(n.y, c.expected.y, 1e-5f) << c.mode;
    EXPECT_NEAR(n.z, c.expected.z, 1e-5f) << c.mode;
    EXPECT_FLOAT_EQ(p.view.normal.z, n.z) << "stored in the view block";
  }
}

TEST_F(ParticleFacingTest, FixedFacingAndKindsThatFaceTheirDirection) {
  FXView view;
  Particle p;
  SetMode(p, 2);
  d.vectors[7] = {1.5707963f, 0.0f, 0.0f, 0.0f};
  const Vector3 fixed = ComputeFacing(p, d, view, nullptr);
  EXPECT_NEAR(std::fabs(fixed.y), 1.0f, 1e-5f) << "a quarter turn about x tips the normal onto y";
  d.options[2] = 6;
  p.angularSpeeds = {0.0f, 0.0f, -4.0f, 0.0f};
  EXPECT_NEAR(ComputeFacing(p, d, view, nullptr).z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace zyn
