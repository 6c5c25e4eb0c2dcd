// Air steering (entry 101): the stick's wanted velocity, the bounded step toward it, the
// no-input accelerations, the speed-limit factor and the gate.
#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/TraversalForces.h"
#include "game/player/traversal/air/AirSteering.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace air_steering_test {

using test_activities::ActivityRig;
using test_activities::Near;

const zyn::Vector3 kForward = {0.0f, -1.0f, 0.0f, 0.0f};

// Facing heading 0 (her frame is the world's), accelerations 10 with input and 0.5 without,
// every scale 1.
zyn::AirSteerRecord& Steady(ActivityRig& rig) {
  zyn::AirSteerRecord& r = *zyn::GetAirSteerRecord(rig.sc);
  r = {};
  r.inputForward = r.inputBackward = r.inputLateral = 10.0f;
  r.idleForward = r.idleBackward = r.idleLateral = 0.5f;
  r.forwardScale = r.backwardScale = r.lateralScale = 1.0f;
  return r;
}

TEST(AirSteering, EntryOneHundredOneSteersEachFrame) {
  using test_activities::BoundHandler;
  using test_activities::Role;
  EXPECT_EQ(BoundHandler(0, 101, Role::kUpdate), &zyn::AirSteering_Update);
  EXPECT_EQ(BoundHandler(0, 101, Role::kEnter), &zyn::AirSteering_Enter);
}

TEST(AirSteering, StepsTowardTheWantedVelocityAndReachesASmallDifferenceInOneFrame) {
  struct Case {
    const char* what;
    float magnitude;
    zyn::Vector3 stick, body;
    float forwardScale, baseForward, step;
    zyn::Vector3 force;
  };
  const Case cases[] = {
      // Full forward at scale 2 wants -2 along y: within the step of 10, so reached at once.
      {"small difference reached", 1.0f, kForward, {}, 2.0f, 0.0f, 1.0f, {0, -2, 0, 0}},
      // The same over a two-frame step: half the acceleration per frame.
      {"frame step divides", 1.0f, kForward, {}, 2.0f, 0.0f, 2.0f, {0, -1, 0, 0}},
      // Wanting -20 from rest: one step of the forward acceleration, scaled by |S.y|.
      {"large difference: one step", 1.0f, kForward, {}, 20.0f, 0.0f, 1.0f, {0, -10, 0, 0}},
      // Stick at rest with a base forward speed of 3: the no-input acceleration, unscaled.
      {"no input", 0.0f, {}, {}, 1.0f, 3.0f, 1.0f, {0, -0.5f, 0, 0}},
      // Already at the wanted velocity: no force.
      {"no difference", 0.0f, {}, {0, -3, 0, 0}, 1.0f, 3.0f, 1.0f, {}},
      // Partly right: the lateral step of 10 x |S.x| easily covers the wanted 0.6.
      {"lateral", 1.0f, {0.6f, 0.0f, 0.0f, 0.0f}, {}, 1.0f, 0.0f, 1.0f, {0.6f, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.clock.step = c.step;
    zyn::AirSteerRecord& r = Steady(rig);
    r.forwardScale = c.forwardScale;
    r.baseForward = c.baseForward;
    rig.Stick(c.magnitude, c.stick);
    rig.SetBodyVelocity(c.body);
    zyn::AirSteering_Update(rig.sc);
    EXPECT_TRUE(Near(rig.MoveForce(), c.force)) << c.what;
    if (c.force.x != 0.0f || c.force.y != 0.0f) {
      EXPECT_EQ(rig.MoveForceFrame(), zyn::PlayerForceTable::kFrameWorld) << c.what;
    }
  }
}

TEST(AirSteering, TheSpeedLimitFactorScalesForwardAndActsAsOneWhenNotPositive) {
  const float factors[] = {0.5f, 0.0f, -2.0f};
  const float wanted[] = {-1.0f, -2.0f, -2.0f};
  for (int i = 0; i < 3; ++i) {
    ActivityRig rig;
    zyn::AirSteerRecord& r = Steady(rig);
    r.forwardScale = 2.0f;
    rig.SetBool(196, true);
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "speedlimitmult").SetFloat(factors[i]);
    rig.Stick(1.0f, kForward);
    zyn::AirSteering_Update(rig.sc);
    EXPECT_TRUE(Near(rig.MoveForce(), {0, wanted[i], 0, 0})) << factors[i];
  }
}

TEST(AirSteering, TheGateWaitsForTheStick) {
  ActivityRig rig;
  zyn::AirSteerRecord& r = Steady(rig);
  r.gate = 1;
  r.baseForward = 3.0f;
  zyn::AirSteering_Enter(rig.sc);
  zyn::AirSteering_Update(rig.sc);
  EXPECT_EQ(rig.MoveForceFrame(), zyn::PlayerForceTable::kFrameOff) << "no input seen: no steering";
  rig.Stick(0.2f, kForward);
  zyn::AirSteering_Update(rig.sc);
  EXPECT_EQ(zyn::GetLedgeState(rig.sc)->airSteerLatch, 1);
  rig.Stick(0.0f, {});
  zyn::AirSteering_Update(rig.sc);
  EXPECT_TRUE(Near(rig.MoveForce(), {0, -0.5f, 0, 0})) << "once seen, steering goes on at rest";
}

}  // namespace air_steering_test
