// The locomoter moves along its direction in the plane of its area and halts for a
// neighbour ahead but not for one behind; the puppet only keeps what the game gives it.
#include <gtest/gtest.h>

#include "bfx/mover/motions/LocomoterImpl.h"
#include "bfx/mover/motions/PuppetImpl.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;

// Movers on open ground are switched to a locomoter or a puppet, given a command once, and then
// carried along by whole simulation steps. StepFor repeats the rig's Step for a stretch of time,
// and the tests then compare the mover's position with what the motion itself reports. A locomoter
// keeps its command while halted, so its velocity and its blocked state have to be read
// separately.
class LocomoterTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    Load(test::kOpenGround);
  }
  static void StepFor(float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds; t += dt) Step(dt);
  }
};

TEST_F(LocomoterTest, ALocomoterMovesAlongItsDirectionInTheAreaPlane) {
  bfx::MoverImpl* mover = Make({200.0f, 500.0f, 0.0f});
  bfx::LocomoterImpl* locomoter = mover->SwitchToLocomoter();
  ASSERT_NE(locomoter, nullptr);
  EXPECT_STREQ(locomoter->GetName(), "MoveInDirection");
  locomoter->MoveInDirection({3.0f, 0.0f, 4.0f}, 100.0f, {});
  // (3, 0, 4) loses its z part and is normalised again, so the full speed of 100 goes into the
  // plane.
  EXPECT_EQ(locomoter->GetDirection(), (Vec3{1.0f, 0.0f, 0.0f})) << "the part along the normal goes";
  StepFor(2.0f);
  // Two seconds at 100 a second lead from 200 to 400. One step covers 5, so the tolerance of 6
  // allows for a step more or less.
  EXPECT_NEAR(mover->GetPosition().x, 400.0f, 6.0f);
  EXPECT_NEAR(mover->GetPosition().y, 500.0f, 0.01f);
  EXPECT_FALSE(locomoter->IsBlocked());
}

TEST_F(LocomoterTest, HaltingWhenBlockedStopsForANeighbourAheadButNotBehind) {
  struct Case {
    float neighbourX;
    bool halts;
  };
  // The neighbour stands 90 away in both cases, once ahead and once behind, so only the side
  // differs.
  for (const Case& c : {Case{290.0f, true}, Case{110.0f, false}}) {
    bfx::MoverImpl* mover = Make({200.0f, 500.0f, 0.0f});
    bfx::MoverImpl* neighbour = Make({c.neighbourX, 500.0f, 0.0f});
    tune_.m_idleLeashRadius = 0.0f;
    neighbour->SetTune(tune_);
    bfx::LocomoterImpl* locomoter = mover->SwitchToLocomoter();
    bfx::MoveInDirectionFlags flags;
    flags.haltWhenBlocked = 1;
    locomoter->MoveInDirection({1.0f, 0.0f, 0.0f}, 100.0f, flags);
    Step(0.05f);
    StepFor(0.5f);
    EXPECT_EQ(locomoter->IsBlocked(), c.halts) << c.neighbourX;
    // In 0.55 s an unhindered mover covers about 55 and passes 220 easily, while a halted one must
    // stay within 20 of its start.
    EXPECT_EQ(mover->GetPosition().x > 220.0f, !c.halts) << c.neighbourX;
    EXPECT_EQ(locomoter->GetVelocity(), (Vec3{100.0f, 0.0f, 0.0f})) << "the commanded velocity, halted or not";
    // The command is not given again: the locomoter has to notice by itself that the neighbour is
    // gone.
    delete neighbour;
    StepFor(0.2f);
    EXPECT_FALSE(locomoter->IsBlocked()) << "the way clears";
    delete mover;
    // The leash radius of zero must not reach the next case. A default tune asks for a ground
    // probe, so that is switched off again.
    tune_ = bfx::MoverTune();
    tune_.m_groundProbe = 0;
  }
}

TEST_F(LocomoterTest, APuppetIgnoresFacingAndDrivenVelocityAndReportsNoVelocity) {
  bfx::MoverImpl* mover = Make({200.0f, 500.0f, 0.0f});
  bfx::PuppetImpl* puppet = mover->SwitchToPuppet();
  ASSERT_NE(puppet, nullptr);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionPuppet);
  EXPECT_EQ(puppet->GetPosition(), (Vec3{200.0f, 500.0f, 0.0f}));
  puppet->SetPuppetPosition({700.0f, 100.0f, 30.0f});
  puppet->FaceDirection({0.0f, 1.0f, 0.0f});
  puppet->SetDrivenVelocity({50.0f, 0.0f, 0.0f});
  // Had the driven velocity counted, half a second at 50 would have moved the puppet 25 along x.
  StepFor(0.5f);
  EXPECT_EQ(mover->GetPosition(), (Vec3{700.0f, 100.0f, 30.0f}));
  EXPECT_EQ(puppet->GetVelocity(), (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(puppet->AcceptsSurface(nullptr));
  // The components run w first, so this is a quarter turn about z. Row 0 of the transform is the
  // forward axis, whose y part becomes 1.
  const bfx::Quaternion turned{0.70710677f, 0.0f, 0.0f, 0.70710677f};
  puppet->SetPuppetOrientation(turned);
  const bfx::Matrix4 transform = puppet->GetTransform();
  EXPECT_NEAR(transform.m[0][1], 1.0f, 1e-5f) << "facing +y";
}

}  // namespace
