// Aimed throws: the initial velocity from the elevation, and the early answers. (No physics
// world runs here, so arcs fly without gravity.)
#include <gtest/gtest.h>

#include <cmath>

#include "game/physics/families/thrown/AimThrow.h"
#include "game/physics/families/thrown/ThrowParts.h"

namespace {

using zyn::Vector3;

// The tests call zyn::AimThrow and check the velocity it returns, and whether and with what it
// asked for a base elevation. ElevationParts answers from a field and keeps the call count and the
// vectors it was given. Each test creates it before the ScopedService, so the fake outlives its
// time in the slot.
class ElevationParts final : public zyn::ThrowParts {
 public:
  Vector3 SimulateTrajectory(const zyn::TrajectoryQuery& query, uint32_t) override { return query.start; }
  float BaseElevation(const Vector3&, const Vector3& up, const Vector3& towards, const Vector3&) override {
    ++calls;
    seenUp = up;
    seenTowards = towards;
    return base;
  }
  float base = 0.0f;
  int calls = 0;
  Vector3 seenUp = {};
  Vector3 seenTowards = {};
};

// A flat throw with a tolerance of 2; a test overrides the fields it is about.
zyn::ThrowProfile Profile() {
  zyn::ThrowProfile profile{};
  profile.elevation = 0.0f;
  profile.maxPoints = 5;
  profile.iterations = 4;
  profile.rayStep = 2;
  profile.tolerance = 2.0f;
  profile.adjustFactor = 1.0f;
  return profile;
}

TEST(AimThrow, SpeedZeroGivesZeroWithoutAiming) {
  ElevationParts parts;
  zyn::ScopedService<zyn::ThrowParts> use(zyn::ThrowPartsSlot(), parts);
  const Vector3 v = zyn::AimThrow({0, 0, 0, 0}, {20, 0, 0, 0}, 0.0f, 1.0f, Profile());
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  EXPECT_EQ(parts.calls, 0);
}

TEST(AimThrow, AFirstArcEndingWithinTheBandIsTheAnswer) {
  ElevationParts parts;
  zyn::ScopedService<zyn::ThrowParts> use(zyn::ThrowPartsSlot(), parts);
  // Five points at speed 5 end at x = 20, on the target.
  const Vector3 v = zyn::AimThrow({0, 0, 0, 0}, {20, 0, 0, 0}, 5.0f, 1.0f, Profile());
  // Five points have four gaps of 5 between them, so the flat arc already ends on the target and
  // the velocity stays uncorrected.
  EXPECT_FLOAT_EQ(v.x, 5.0f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
  EXPECT_EQ(parts.calls, 1);
  EXPECT_EQ(parts.seenUp.z, 1.0f);
  EXPECT_FLOAT_EQ(parts.seenTowards.x, 1.0f) << "normalised beyond a reach of 1";
}

TEST(AimThrow, TheBaseElevationEntersOnlyTheVerticalPart) {
  ElevationParts parts;
  parts.base = 0.5f;
  zyn::ScopedService<zyn::ThrowParts> use(zyn::ThrowPartsSlot(), parts);
  zyn::ThrowProfile profile = Profile();
  profile.elevation = 30.0f;
  profile.iterations = 0;  // no passes: the initial velocity
  const Vector3 v = zyn::AimThrow({0, 0, 0, 0}, {0, 20, 0, 0}, 10.0f, 1.0f, profile);
  // The profile's elevation is in degrees, the base in radians. 30 degrees is about 0.524, so y is
  // 10 * cos(0.524) = 8.66 and z is 10 * sin(1.024) = 8.54. Had the base entered the horizontal
  // part too, y would be about 5.2.
  const float elevation = 30.0f * 0.017453292f;
  EXPECT_NEAR(v.y, 10.0f * std::cos(elevation), 1e-4f);
  EXPECT_NEAR(v.z, 10.0f * std::sin(elevation + 0.5f), 1e-4f);
  EXPECT_EQ(v.x, 0.0f);
}

}  // namespace
