// The slope under an NPC as state entry 3 publishes it: from the ground probe's normal, or
// from the two slope probes' points, with tilts below 0.01 read as level.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"

namespace npc_slope_test {

// The checks take asin of a normal's or a run's component, which is in radians; this turns it into
// the degrees the slope variables hold.
constexpr float kDegreesPerRadian = 57.295776f;

class NpcSlopeVariablesTest : public test::NpcWithStates {
 protected:
  float Var(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetFloat(); }
  test::FakeGroundProbes ground;
  // Declared after ground, so it is destroyed first and the service slot stops naming the fake
  // before the fake goes.
  zyn::ScopedService<NpcGroundProbes> useGround{NpcGroundProbesSlot(), ground};
};

TEST_F(NpcSlopeVariablesTest, TheSlopeComesFromTheProbesNormalOrFromTheTwoSlopeProbes) {
  data.Data().slopeProbes[0] = 1;
  data.Data().slopeProbes[1] = 2;
  zyn::StateControl& control = Spawn({});
  ground.hits[0] = {0.0f, {}, {0.005f, 0.2f, 0.98f, 0}};
  npc_locomotion_handlers::UpdateSlopeVariables(&control);
  // A normal leaning 0.2 along y gives -asin(0.2), about -11.5 degrees.
  EXPECT_NEAR(Var("groundslope_frontback"), -std::asin(0.2f) * kDegreesPerRadian, 1e-3f);
  EXPECT_FLOAT_EQ(Var("groundslope_leftright"), 0.0f) << "a tilt of 0.005 is level";
  EXPECT_FLOAT_EQ(Var("gravity_frontback"), 0.0f);

  ground.hits[1] = {0.0f, {0, 10, 5, 0}, {}};
  ground.hits[2] = {0.0f, {0, -10, -5, 0}, {}};
  npc_locomotion_handlers::UpdateSlopeVariables(&control);
  // The two points lie 20 apart in y and 10 in z, so the rise is 10 / sqrt(500), about 0.447, or
  // -26.6 degrees. hits[0] still holds its normal, so this value shows that the points win over
  // it.
  const float rise = 10.0f / std::sqrt(20.0f * 20.0f + 10.0f * 10.0f);
  EXPECT_NEAR(Var("groundslope_frontback"), -std::asin(rise) * kDegreesPerRadian, 1e-3f)
      << "the two slope probes' run decides front to back";

  // The variable holds -26.6 here, so reading 0 proves that a miss overwrites the old slope.
  ground.hits.clear();
  npc_locomotion_handlers::UpdateSlopeVariables(&control);
  EXPECT_FLOAT_EQ(Var("groundslope_frontback"), 0.0f) << "no hit, no slope";
}

}  // namespace npc_slope_test
