// Momentum damping and friction: the velocity and gravity per damping factor, the friction
// per update, the hand-over of the velocity and the kept momentum, and the bindings.

#include <gtest/gtest.h>

#include "game/player/activities/movement/MomentumDamping.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace momentum_damping_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::PlayerForceTable;
using zyn::Vector3;

// Reads the gravity slot in the world frame. The tests compare this table entry because damping
// acts on the stored force as well as on the body's velocity.
Vector3 Gravity(const ActivityRig& rig) {
  return rig.player->forceTable.GetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld);
}

TEST(MomentumDamping, TheFamilyIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 254, Role::kPreEnter), &zyn::Physics_KeepMomentum_PreEnter);
  EXPECT_EQ(BoundHandler(0, 256, Role::kEnter), &zyn::Physics_DampenStart_Enter);
  EXPECT_EQ(BoundHandler(0, 257, Role::kEnter), &zyn::Physics_DampenMomentum_Enter);
  EXPECT_EQ(BoundHandler(0, 257, Role::kUpdate), &zyn::Physics_DampenMomentum_Update);
  EXPECT_EQ(BoundHandler(0, 257, Role::kExit), &zyn::Physics_DampenMomentum_Exit);
  EXPECT_EQ(BoundHandler(0, 258, Role::kUpdate), &zyn::Physics_HorizontalFriction_Update);
  // Sets 1 to 3 must stay empty for entry 257, so a binding registered for more than controller 0
  // fails here.
  for (uint32_t set = 1; set < 4; ++set) EXPECT_EQ(BoundHandler(set, 257, Role::kUpdate), nullptr);
}

// Two frames of damping: velocity x keep^2, gravity x f^2.
TEST(MomentumDamping, FactorScalesVelocityAndGravityEachFrame) {
  struct Case {
    const char* what;
    bool set;
    float f;
    float velocityShare, gravityShare;  // after two frames
  };
  // The velocity factor is held to 0..1 while gravity takes the raw factor. With 1.5 the velocity
  // share stays 1 but gravity grows to 1.5 x 1.5 = 2.25; with -1 the velocity share is 0 and
  // gravity returns to (-1) x (-1) = 1.
  const Case cases[] = {
      {"absent", false, 0.0f, 1.0f, 1.0f},
      {"1", true, 1.0f, 1.0f, 1.0f},
      {"0.5 halves both every frame", true, 0.5f, 0.25f, 0.25f},
      {"1.5 keeps the velocity, grows the gravity", true, 1.5f, 1.0f, 2.25f},
      {"below 0 stops the body", true, -1.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    // The absent case leaves entry 539 unset instead of writing its 0.0, because a missing factor
    // means no damping whereas a written 0 would be a real factor.
    if (c.set) rig.SetFloat(539, c.f);
    rig.SetBodyVelocity({4.0f, -8.0f, 12.0f, 0.0f});
    rig.player->forceTable.SetGravity(-2.0f, "test");
    zyn::Physics_DampenMomentum_Update(rig.sc);
    // The second update shows that the factor compounds: at 0.5 the x velocity goes 4, 2, 1.
    zyn::Physics_DampenMomentum_Update(rig.sc);
    EXPECT_TRUE(Near(rig.BodyVelocity(), Vector3{4.0f * c.velocityShare, -8.0f * c.velocityShare, 12.0f * c.velocityShare, 0.0f})) << c.what;
    EXPECT_NEAR(Gravity(rig).z, -2.0f * c.gravityShare, 1e-5f) << c.what;
  }
}

TEST(MomentumDamping, EndClearsGravityUntilAnotherActivitySetsIt) {
  ActivityRig rig;
  rig.player->forceTable.SetGravity(-2.0f, "test");
  // A second force in slot 3 shows that the exit switches off more than the gravity slot, while
  // the body frame stays on world.
  rig.player->forceTable.SetForce(3, PlayerForceTable::kFrameWorld, 1.0f, 0.0f, 0.0f, "test", 1.0f);
  zyn::Physics_DampenMomentum_Exit(rig.sc);
  EXPECT_TRUE(Gravity(rig).IsZero());
  EXPECT_EQ(rig.player->forceTable.Slot(3).frame, PlayerForceTable::kFrameOff);
  EXPECT_EQ(rig.player->forceTable.BodyFrame(), PlayerForceTable::kFrameWorld);
}

TEST(MomentumDamping, FrictionIsPerUpdateWhateverTheFrameTime) {
  // The same result is expected for a short, a normal and a long step: x 10 to 9 and y -20 to -18,
  // with z untouched. Scaling the friction by the frame time would break two of the three.
  for (float step : {1.0f, 0.25f, 3.0f}) {
    ActivityRig rig;
    rig.clock.step = step;
    rig.SetBodyVelocity({10.0f, -20.0f, 5.0f, 0.0f});
    zyn::Physics_HorizontalFriction_Update(rig.sc);
    EXPECT_TRUE(Near(rig.BodyVelocity(), {9.0f, -18.0f, 5.0f, 0.0f})) << step;
  }
}

// Landing with what she carried: the force table carries her velocity on from frame to frame,
// and the friction of each update is what brakes it (0.9 a frame: at most 9 times the first
// frame's travel in all).
TEST(MomentumDamping, FrictionBrakesTheVelocitySheCarriesOntoTheGround) {
  ActivityRig rig;
  zyn::PlayerForceTable& table = rig.player->forceTable;
  // Empties the table first, so that the carried velocity alone accounts for the distance measured
  // below.
  table.ClearAll("test");
  rig.SetBodyVelocity({4.0f, 0.0f, 0.0f, 0.0f});
  const float x0 = rig.hero->position.x;
  float expected = 0.0f, v = 4.0f;
  for (int frame = 0; frame < 60; ++frame) {
    zyn::Physics_HorizontalFriction_Update(rig.sc);
    table.Integrate(1.0f);
    // Mirrors the order above, friction before integration, so the first frame already travels 3.6
    // and not 4.
    v *= 0.9f;
    expected += v;
  }
  EXPECT_NEAR(rig.hero->position.x - x0, expected, 1e-3f);
  // The endless sum is 4 x 0.9 / (1 - 0.9) = 36. After 60 frames the travel is about 35.94 and the
  // speed about 0.007, which is why both bounds hold.
  EXPECT_LT(rig.hero->position.x - x0, 36.0f);
  EXPECT_LT(rig.BodyVelocity().x, 0.01f);
}

TEST(MomentumDamping, HandOverCarriesTheVelocityAndMarksTheMoment) {
  ActivityRig rig;
  rig.clock.playMs = 1000;
  zyn::Physics_DampenStart_Enter(rig.sc);
  // Moving the clock between the two handlers shows that the momentum time comes from the second
  // one: 1500, not 1000.
  rig.clock.playMs = 1500;
  rig.SetBodyVelocity({1.0f, 2.0f, 3.0f, 0.0f});
  zyn::Physics_DampenMomentum_Enter(rig.sc);
  EXPECT_TRUE(Near(rig.player->GetCarriedVelocity(), {1.0f, 2.0f, 3.0f, 0.0f}));
  EXPECT_EQ(rig.sc->work.activity.physics.lastMomentumTime, 1500u);

  // A body at rest hands nothing over; entry 542 skips the hand-over.
  rig.SetBodyVelocity({});
  zyn::Physics_DampenMomentum_Enter(rig.sc);
  EXPECT_TRUE(Near(rig.player->GetCarriedVelocity(), {1.0f, 2.0f, 3.0f, 0.0f}));
  rig.SetBool(542, true);
  // The body moves here, so an unchanged carried velocity can be due to entry 542 alone and not to
  // the rest case above.
  rig.SetBodyVelocity({5.0f, 0.0f, 0.0f, 0.0f});
  zyn::Physics_DampenMomentum_Enter(rig.sc);
  EXPECT_TRUE(Near(rig.player->GetCarriedVelocity(), {1.0f, 2.0f, 3.0f, 0.0f}));
}

TEST(MomentumDamping, KeptMomentumFallsBackToTheLaunchVelocity) {
  ActivityRig rig;
  rig.SetBodyVelocity({});
  rig.player->launchVelocity = {0.0f, 0.0f, 7.0f, 0.0f};
  zyn::Physics_KeepMomentum_PreEnter(rig.sc);
  EXPECT_TRUE(Near(rig.player->keptMomentum, {0.0f, 0.0f, 7.0f, 0.0f}));
  // The launch velocity is still set to 7 upwards, so this shows that a moving body takes
  // precedence over it.
  rig.SetBodyVelocity({2.0f, 0.0f, 0.0f, 0.0f});
  zyn::Physics_KeepMomentum_PreEnter(rig.sc);
  EXPECT_TRUE(Near(rig.player->keptMomentum, {2.0f, 0.0f, 0.0f, 0.0f}));
}

}  // namespace momentum_damping_test
