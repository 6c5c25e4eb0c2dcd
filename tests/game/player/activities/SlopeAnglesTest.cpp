// The slope angles: where entries 3 and 21 are bound, the four angles on flat and tilted
// ground, the choice between the ground normal and the motion sample's slope, the gravity
// tilt, the traversal lock and the reset of the samples.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/Player.h"
#include "game/player/activities/movement/SlopeAngles.h"
#include "game/player/services/world/PlayerWorldGravity.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace slope_angles_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

constexpr float kDegrees = 57.295776f;

class FakeGravity final : public zyn::PlayerWorldGravity {
 public:
  Vector3 Gravity() override { return gravity; }
  Vector3 gravity{0.0f, 0.0f, -1.0f, 0.0f};
};

// Her samples step 10 units forward or 1000 up; below a speed of 1 the normal alone answers
// while she has not stepped.
class SlopeRig {
 public:
  explicit SlopeRig(float normalOnlySpeed = 0.0f) : rig({{1844, 1000.0f}, {1848, 10.0f}, {1852, normalOnlySpeed}}) {
    rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
    zyn::SlopeAngles_Reset(rig.sc);
  }
  float F(const char* name) const { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetFloat(); }
  /// Her second ground normal tilting by the sines along her Y and X axes.
  void Normal(float alongY, float alongX) {
    rig.player->locomotion.groundNormals[1] = {alongX, alongY,
                                               std::sqrt(1.0f - alongY * alongY - alongX * alongX), 0.0f};
  }
  ActivityRig rig;
  FakeGravity gravity;
  zyn::ScopedService<zyn::PlayerWorldGravity> useGravity{zyn::PlayerWorldGravitySlot(), gravity};
};

TEST(SlopeAngles, EntriesThreeAndTwentyOneAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 3, Role::kEnter), &zyn::SlopeAngles_Reset);
  EXPECT_EQ(BoundHandler(0, 3, Role::kUpdate), &zyn::SlopeAngles_Update);
  EXPECT_EQ(BoundHandler(0, 21, Role::kExit), &zyn::SlopeAngles_Exit21);
  EXPECT_EQ(BoundHandler(0, 21, Role::kUpdate), nullptr);
  EXPECT_EQ(BoundHandler(1, 3, Role::kUpdate), nullptr);
}

TEST(SlopeAngles, FlatGroundAndTiltsBelowOneHundredthGiveZero) {
  for (const auto& [alongY, alongX] : {std::pair{0.0f, 0.0f}, std::pair{0.005f, 0.0f}, std::pair{0.0f, -0.009f}}) {
    SlopeRig s;
    s.Normal(alongY, alongX);
    zyn::SlopeAngles_Update(s.rig.sc);
    for (const char* name : {"groundslope_frontback", "groundslope_leftright", "gravity_frontback", "gravity_leftright"})
      EXPECT_EQ(s.F(name), 0.0f) << name << " " << alongY << " " << alongX;
  }
}

TEST(SlopeAngles, TheNormalGivesBothSlopesWhileSheHasNotStepped) {
  SlopeRig s(1.0f);  // standing still: below the normal-only speed
  s.Normal(0.3f, 0.2f);
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_NEAR(s.F("groundslope_frontback"), -std::asin(0.3f) * kDegrees, 1e-3f);
  EXPECT_NEAR(s.F("groundslope_leftright"), std::asin(0.2f) * kDegrees, 1e-3f);
}

TEST(SlopeAngles, AStepTakesTheSteeperSlopeOfTheSameSign) {
  // She walks 30 units forward (her forward is -Y) and climbs so that the sample's sine is e.
  struct Case {
    float t, e, expected;
  };
  for (const Case& c : {Case{0.3f, 0.5f, 0.5f}, Case{0.3f, -0.5f, 0.3f}, Case{-0.3f, -0.5f, -0.5f},
                        Case{-0.3f, 0.5f, -0.3f}, Case{0.005f, 0.5f, 0.5f}}) {
    SlopeRig s;
    s.Normal(c.t, 0.0f);
    const float run = 30.0f;
    s.rig.hero->position = {0.0f, -run, run * c.e / std::sqrt(1.0f - c.e * c.e), 0.0f};
    zyn::SlopeAngles_Update(s.rig.sc);
    EXPECT_NEAR(s.F("groundslope_frontback"), -std::asin(c.expected) * kDegrees, 1e-3f) << c.t << " " << c.e;
    // The step made the old sample A and her position B.
    EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.a, {0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.b, s.rig.hero->position));
  }
}

TEST(SlopeAngles, ShortStepsKeepTheSamples) {
  SlopeRig s;
  s.Normal(0.3f, 0.0f);
  const Vector3 start{20.0f, 10.0f, 0.0f, 0.0f};  // away from the origin: a zero A means none yet
  s.rig.hero->position = start;
  zyn::SlopeAngles_Reset(s.rig.sc);
  s.rig.hero->position = {20.0f, 6.0f, 3.0f, 0.0f};  // 4 forward, 3 up: within both steps
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.a, start));
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.b, start));
  // Without a motion sample the normal's own sine answers.
  EXPECT_NEAR(s.F("groundslope_frontback"), -std::asin(0.3f) * kDegrees, 1e-3f);
}

TEST(SlopeAngles, ANewSampleStartsWhereNoneWasTaken) {
  SlopeRig s;
  s.rig.sc->work.slopeSamples = {};
  s.rig.hero->position = {20.0f, 6.0f, 3.0f, 0.0f};
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.a, s.rig.hero->position));
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.b, s.rig.hero->position));
}

TEST(SlopeAngles, GravityTiltAddsToTheSlopes) {
  SlopeRig s;
  s.gravity.gravity = {0.0f, -0.5f, -0.8f, 0.0f};  // tilted toward her forward
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_NEAR(s.F("gravity_frontback"), std::asin(0.5f) * kDegrees, 1e-3f);
  EXPECT_NEAR(s.F("groundslope_frontback"), std::asin(0.5f) * kDegrees, 1e-3f);
  EXPECT_EQ(s.F("gravity_leftright"), 0.0f);
  s.gravity.gravity = {0.3f, 0.0f, -0.9f, 0.0f};
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_NEAR(s.F("gravity_leftright"), std::asin(0.3f) * kDegrees, 1e-3f);
  EXPECT_NEAR(s.F("groundslope_leftright"), std::asin(0.3f) * kDegrees, 1e-3f);
  // A horizontal part of squared length 0.01 or less tilts nothing.
  s.gravity.gravity = {0.09f, 0.0f, -1.0f, 0.0f};
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_EQ(s.F("gravity_leftright"), 0.0f);
  EXPECT_EQ(s.F("groundslope_leftright"), 0.0f);
}

TEST(SlopeAngles, ALiveTraversalLockHoldsTheSamplesAtHerPosition) {
  SlopeRig s;
  zyn::Instance& holder = s.rig.p.rig.world.Add(4811);
  s.rig.player->traversalLock = 1;
  s.rig.player->traversalLockInstance = zyn::HandleOf(&holder);
  s.rig.hero->position = {0.0f, -30.0f, 17.0f, 0.0f};
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.a, s.rig.hero->position));
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.b, s.rig.hero->position));
  EXPECT_EQ(s.F("groundslope_frontback"), 0.0f);  // no motion: the flat normal answers
  // A lock whose instance is gone holds nothing: the step is a new sample.
  s.rig.player->traversalLockInstance = {0, 0};
  s.rig.hero->position = {0.0f, -60.0f, 17.0f, 0.0f};
  zyn::SlopeAngles_Update(s.rig.sc);
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.a, {0.0f, -30.0f, 17.0f, 0.0f}));
  s.rig.player->traversalLock = 0;
}

TEST(SlopeAngles, TheExitOfEntryTwentyOneStartsTheSamplesAfresh) {
  SlopeRig s;
  s.Normal(0.3f, 0.0f);
  s.rig.hero->position = {0.0f, -30.0f, 17.0f, 0.0f};
  zyn::SlopeAngles_Exit21(s.rig.sc);
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.a, s.rig.hero->position));
  EXPECT_TRUE(Near(s.rig.sc->work.slopeSamples.b, s.rig.hero->position));
  EXPECT_NEAR(s.F("groundslope_frontback"), -std::asin(0.3f) * kDegrees, 1e-3f);
}

}  // namespace slope_angles_test
