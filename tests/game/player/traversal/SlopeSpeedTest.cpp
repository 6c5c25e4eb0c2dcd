// Slope speed: the band a slope angle picks, the stick's modes and sideways speed, the speed
// step and the limited movement force that entry 77 leaves in force slot 2.

#include "game/player/traversal/air/SlopeSpeed.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/activities/movement/SpeedAdjustActivities.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;
namespace ss = zyn::slope_speed;

constexpr float kRadiansPerDegree = 0.017453292f;

// Tuning: band angles 10 and 30 degrees (16-bit pair at 6592), factors 0.5 and 2 for class 1.
test_activities::Tuning SlopeTuning() {
  const int16_t angles[2] = {10, 30};
  float packed = 0.0f;
  std::memcpy(&packed, angles, sizeof(packed));
  return {{6592, packed}, {6596, 0.5f}, {6600, 2.0f}};
}

class SlopeSpeedTest : public ::testing::Test {
 protected:
  SlopeSpeedTest() : rig(SlopeTuning(), true) {
    // Speeds of each mode at fraction 0 and 1.
    const float speeds[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    for (int16_t i = 0; i < 8; ++i) rig.SetFloat(static_cast<int16_t>(197 + i), speeds[i]);
    rig.SetBodyVelocity({});  // at rest
  }

  // Ground sloping `degrees` down along her facing (heading 0 faces -y), fresh contact.
  void Slope(float degrees) {
    const float a = degrees * kRadiansPerDegree;
    const Vector3 n = {0.0f, -std::sin(a), std::cos(a), 0.0f};
    rig.player->locomotion.groundNormals[0] = n;
    rig.player->locomotion.groundNormals[1] = n;
    rig.sc->gravityContactTime = rig.clock.playMs;
  }
  Vector3 Downhill() const { return zyn::PlayerSlope::DownhillDirection(rig.sc); }
  // The speed along the fall line the force asks for from rest (frame step 1, no limits).
  float AskedSpeed() const { return zyn::Dot3(rig.MoveForce(), Downhill()); }
  void StickMode(int32_t mode, float magnitude, const Vector3& direction) {
    rig.SetInt(206, mode);
    rig.controls.records[zyn::kControlStickMagnitude].value = magnitude;
    rig.controls.records[208].direction = direction;
  }

  ActivityRig rig;
};

TEST(SlopeBand, AnglePicksModeAndFraction) {
  struct Case {
    float angle, low, middle, high;
    int32_t mode;
    float fraction;
  } cases[] = {
      {0.5f, 10, 20, 30, ss::kModeFlat, 0.0f},      // flatter than a degree
      {5.0f, 10, 20, 30, ss::kModeLowBand, -0.5f},  // below the band: clamped later
      {15.0f, 10, 20, 30, ss::kModeLowBand, 0.5f},
      {20.0f, 10, 20, 30, ss::kModeHighBand, 0.0f},
      {40.0f, 10, 20, 30, ss::kModeHighBand, 2.0f},
      {10.0f, 10, 10, 10, ss::kModeHighBand, 0.0f},  // equal band angles: no division by zero
      {5.0f, 10, 10, 10, ss::kModeLowBand, 0.0f},
  };
  for (const Case& c : cases) {
    const ss::SlopeBand band = ss::ChooseSlopeBand(c.angle, c.low, c.middle, c.high);
    EXPECT_EQ(band.mode, c.mode) << c.angle;
    EXPECT_FLOAT_EQ(band.fraction, c.fraction) << c.angle;
  }
}

TEST(SlopeBand, StickShareAndSpeedStep) {
  EXPECT_FLOAT_EQ(ss::StickShare(0.6f, 0.2f), 0.5f);
  EXPECT_FLOAT_EQ(ss::StickShare(1.0f, 1.0f), 0.0f);  // dead zone of 1: no division by zero
  EXPECT_FLOAT_EQ(ss::StickShare(1.0f, 0.0f), 1.0f);
  struct Case {
    float c, t, accel, decel, u;
  } steps[] = {
      {0, 5, 0, -1, 5},   // no acceleration limit: reached at once
      {0, 5, 2, -1, 2},   // limited up
      {5, 0, 2, 0, 0},    // no deceleration limit
      {5, 0, 2, -1, 4},   // limited down
      {3, 3, 2, -1, 3},
      {0, 1, 2, -1, 1},   // within the limit
  };
  for (const Case& s : steps) EXPECT_FLOAT_EQ(ss::StepSpeed(s.c, s.t, s.accel, s.decel), s.u) << s.c << "->" << s.t;
}

TEST_F(SlopeSpeedTest, FlatGroundWithoutStickModeUsesTheFirstFlatSpeed) {
  Slope(0.5f);
  rig.player->forceTable.SetGravity(-1.5f, "test");
  zyn::Move_AdjustSlopeSpeed_Update(rig.sc);  // the bound Update runs the slope speed
  EXPECT_FLOAT_EQ(AskedSpeed(), 1.0f);
  EXPECT_EQ(rig.MoveForceFrame(), zyn::PlayerForceTable::kFrameWorld);
  EXPECT_EQ(rig.player->forceTable.Slot(zyn::PlayerForceTable::kGravitySlot).frame, 0u);
  ASSERT_EQ(rig.world.sound.size(), 1u);
  EXPECT_FLOAT_EQ(rig.world.sound[0], 0.0f);  // the speed along the fall line before the step
}

TEST_F(SlopeSpeedTest, SlopeAngleChoosesTheBandSpeed) {
  struct Case {
    float degrees, speed;
  } cases[] = {
      {5.0f, 3.0f},   // between 1 degree and entry 114: entry 199
      {15.0f, 3.5f},  // half-way through band 403
      {25.0f, 5.5f},  // half-way through band 404
      {45.0f, 6.0f},  // steeper than entry 116: entry 202
  };
  for (const Case& c : cases) {
    Slope(c.degrees);
    zyn::AdjustSlopeSpeed(rig.sc);
    EXPECT_NEAR(AskedSpeed(), c.speed, 1e-3f) << c.degrees;
  }
}

TEST_F(SlopeSpeedTest, EqualBandAnglesGiveTheFirstSpeedAndNoNaN) {
  for (int16_t id : {114, 115, 116}) rig.SetFloat(id, 10.0f);
  Slope(25.0f);
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), 5.0f, 1e-3f);
}

TEST_F(SlopeSpeedTest, StickModes) {
  const Vector3 facing = zyn::DirectionFromHeading(0.0f);
  const Vector3 back = {-facing.x, -facing.y, -facing.z, 0.0f};
  const Vector3 across = zyn::DirectionFromHeading(1.5707964f);
  struct Case {
    int32_t mode;
    Vector3 stick;
    float speed;
  } cases[] = {
      {ss::kModeFlat, back, 1.0f},     // fraction 1 - 1 = 0
      {ss::kModeFlat, across, 2.0f},   // fraction 1
      {ss::kModeFlat, facing, 2.0f},   // fraction 2, clamped to 1
      {ss::kModeStick, back, 7.0f},    // pulled back: clamped to 0
      {ss::kModeStick, facing, 8.0f},
  };
  for (const Case& c : cases) {
    Slope(25.0f);
    StickMode(c.mode, 1.0f, c.stick);
    zyn::AdjustSlopeSpeed(rig.sc);
    EXPECT_NEAR(AskedSpeed(), c.speed, 1e-3f) << c.mode;
  }
}

TEST_F(SlopeSpeedTest, DeadZoneOfOneKeepsTheForceFinite) {
  rig.SetFloat(207, 1.0f);
  Slope(25.0f);
  StickMode(ss::kModeStick, 1.0f, zyn::DirectionFromHeading(1.5707964f));
  zyn::AdjustSlopeSpeed(rig.sc);
  const Vector3 force = rig.MoveForce();
  EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
  EXPECT_NEAR(AskedSpeed(), 7.0f, 1e-3f);  // s = 0: mode 405 at fraction 0
}

TEST_F(SlopeSpeedTest, SidewaysStickAddsSidewaysSpeedWithinItsLimit) {
  rig.SetFloat(193, 4.0f);  // maximum sideways speed
  rig.SetFloat(194, 1.5f);  // sideways acceleration
  Slope(25.0f);
  const Vector3 side = zyn::DirectionFromHeading(1.5707964f);
  rig.Stick(1.0f, side);
  rig.controls.records[zyn::kControlStickMagnitude].value = 1.0f;
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(zyn::Dot3(rig.MoveForce(), side), 1.5f, 1e-3f);
}

TEST_F(SlopeSpeedTest, StickBelowDeadZoneLimitsSidewaysByTheDeceleration) {
  rig.SetFloat(207, 0.5f);
  rig.SetFloat(195, 0.25f);  // sideways deceleration
  Slope(25.0f);
  const Vector3 side = zyn::DirectionFromHeading(1.5707964f);
  rig.controls.records[zyn::kControlStickMagnitude].value = 0.2f;
  rig.SetBodyVelocity(zyn::activity::Scale(side, 3.0f));
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(zyn::Dot3(rig.MoveForce(), side), -0.25f, 1e-3f);
}

TEST_F(SlopeSpeedTest, AccelerationLimitsAndFacingUpTheSlope) {
  rig.SetFloat(186, 2.0f);
  rig.SetFloat(187, 0.5f);  // positive: made negative
  Slope(25.0f);
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), 2.0f, 1e-3f);  // facing down the slope: the acceleration limits
  rig.hero->rotation.z = 3.1415927f;       // facing up it: both share the smaller magnitude
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), 0.5f, 1e-3f);
  rig.SetBodyVelocity(zyn::activity::Scale(Downhill(), 9.0f));
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), -0.5f, 1e-3f);
}

TEST_F(SlopeSpeedTest, ContactClassOneScalesSpeedAndAcceleration) {
  rig.player->surfaceKind = 1;
  Slope(45.0f);
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), 3.0f, 1e-3f);  // 6 x 0.5
  rig.SetFloat(186, 1.0f);
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), 2.0f, 1e-3f);  // acceleration 1 x 2
}

TEST_F(SlopeSpeedTest, OverridesApplyOnlyOnTheirSide) {
  Slope(45.0f);
  struct Case {
    const char* name;
    float value, speed;
  } cases[] = {
      {"Slope_Speed_Override", 0.0f, 6.0f},
      {"Slope_Speed_Override", -2.0f, 6.0f},
      {"Slope_Speed_Override", 2.5f, 2.5f},
  };
  for (const Case& c : cases) {
    zyn::activity::SetOwnerFloat(*rig.hero, c.name, c.value);
    zyn::AdjustSlopeSpeed(rig.sc);
    EXPECT_NEAR(AskedSpeed(), c.speed, 1e-3f) << c.name << " " << c.value;
  }
  zyn::activity::SetOwnerFloat(*rig.hero, "Slope_Speed_Override", 0.0f);
  rig.SetFloat(187, -0.5f);
  rig.SetBodyVelocity(zyn::activity::Scale(Downhill(), 9.0f));
  zyn::activity::SetOwnerFloat(*rig.hero, "Slope_Decel_Override", 1.0f);  // 0 or above: ignored
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), -0.5f, 1e-3f);
  zyn::activity::SetOwnerFloat(*rig.hero, "Slope_Decel_Override", -2.0f);
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(AskedSpeed(), -2.0f, 1e-3f);
}

TEST_F(SlopeSpeedTest, AtTheWantedSpeedOnlyTheMovementSlotClears) {
  Slope(45.0f);
  rig.player->forceTable.SetGravity(-1.5f, "test");
  rig.SetBodyVelocity(zyn::activity::Scale(Downhill(), 6.0f));
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_EQ(rig.MoveForceFrame(), 0u);
  EXPECT_EQ(rig.player->forceTable.Slot(zyn::PlayerForceTable::kGravitySlot).frame,
            zyn::PlayerForceTable::kFrameWorld);
  ASSERT_FALSE(rig.world.sound.empty());
  EXPECT_NEAR(rig.world.sound.back(), 6.0f, 1e-4f);
}

TEST_F(SlopeSpeedTest, GroundTiltGoesToTheAnimationVariables) {
  Slope(25.0f);
  const float a = 20.0f * kRadiansPerDegree;
  rig.player->contactNormal = {std::sin(a), 0.0f, std::cos(a), 0.0f};
  zyn::AdjustSlopeSpeed(rig.sc);
  EXPECT_NEAR(zyn::activity::OwnerFloat(*rig.hero, "groundslope_frontback"), 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(zyn::activity::OwnerFloat(*rig.hero, "groundslope_leftright")), 20.0f, 1e-3f);
}

TEST_F(SlopeSpeedTest, LeastLocomotionWorldKeepsTheSpeedVariable) {
  zyn::LeastPlayerLocomotionWorld least;
  least.SetSpeedSoundVariable(*rig.hero, 4.5f);
  EXPECT_FLOAT_EQ(least.speedSoundVariable, 4.5f);
}

}  // namespace
