// The downed player's body tilt: the slope of the line between two elements in degrees, the
// orientation that levels it (its angle converted to radians before the rotation), and the
// Update's element pair.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "game/player/activities/movement/IncapacitatedTilt.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeMatchServices.h"

namespace incapacitated_tilt_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakeMatchServices;
using test_activities::Near;
using test_activities::Role;

const float kCos30 = std::sqrt(3.0f) / 2.0f;
const zyn::Vector3 kAxisY = {0.0f, 1.0f, 0.0f, 0.0f};

TEST(IncapacitatedTilt, BoundToTheUpdateOfEntry234) {
  EXPECT_EQ(BoundHandler(0, 234, Role::kUpdate), &zyn::Incapacitated_Update);
}

TEST(IncapacitatedTilt, SlopesUpToFortyFiveDegreesAreLevelled) {
  struct Case {
    const char* what;
    zyn::Vector3 b;
    float degrees;
    zyn::Vector3 forward;  ///< where the orientation takes +y
  };
  const Case cases[] = {
      {"level", {0, 10, 0, 0}, 0.0f, kAxisY},
      {"30 down", {0, 10 * kCos30, -5, 0}, 30.0f, kAxisY},
      {"30 up", {0, 10 * kCos30, 5, 0}, -30.0f, kAxisY},
      {"60 down: too steep, untilted", {0, 5, -10 * kCos30, 0}, 0.0f, {0, 0.5f, -kCos30, 0}},
  };
  for (const Case& c : cases) {
    const zyn::BodyTilt tilt = zyn::ComputeBodyTilt({0, 0, 0, 0}, c.b);
    EXPECT_NEAR(tilt.degrees, c.degrees, 1e-3f) << c.what;
    // The orientation's rows are the tilted axes across the line, along it and up from both.
    EXPECT_TRUE(Near(zyn::QuaternionRotate(tilt.orientation, kAxisY), c.forward, 1e-3f)) << c.what;
    EXPECT_TRUE(Near(zyn::QuaternionRotate(tilt.orientation, {1, 0, 0, 0}), {1, 0, 0, 0}, 1e-3f)) << c.what;
  }
}

TEST(IncapacitatedTilt, UpdatePublishesTheTiltOfTwoActiveElements) {
  ActivityRig rig;
  FakeMatchServices match;
  zyn::PlayerFamilyElement a, b;
  a.active = b.active = true;
  a.end = {0, 0, 0, 0};
  b.end = {10 * kCos30, 0, -5, 0};  // 30 degrees down along +x
  match.elements = {{}, b, a};
  rig.SetInt(zyn::kEntryTiltElements, 2 | (1 << 16));  // from element 2 to element 1
  zyn::Incapacitated_Update(rig.sc);
  const zyn::Vector4 rot = zyn::VariableRef::MakeInstanceVariable(*rig.hero, "dbnd_apply_rot").GetVector();
  EXPECT_NEAR(rot.x, 30.0f, 1e-3f);
  EXPECT_EQ(rot.y, 0.0f);
  const zyn::Vector4 q = zyn::VariableRef::MakeInstanceVariable(*rig.hero, "dbnd_apply_rot_quat").GetQuaternion();
  // Levelled, the line's frame is a quarter turn about z from the world's.
  EXPECT_NEAR(std::fabs(q.z), std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(std::fabs(q.w), std::sqrt(0.5f), 1e-3f);

  // An inactive element leaves the variables as they were.
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, "dbnd_apply_rot").SetVector(7.0f, 0.0f, 0.0f);
  match.elements[1].active = false;
  zyn::Incapacitated_Update(rig.sc);
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "dbnd_apply_rot").GetVector().x, 7.0f);
}

}  // namespace incapacitated_tilt_test
