// The rope blends: the swing's blend from the rope against the swing velocity, the climb's
// from the rope against her facing, the swing's two-input blend from the horizontal grapple
// velocity, each input moving at most the tuning's step a frame, the playback speeds mapped
// from the speeds, the bindings of entries 143, 144 and 150, and nothing written without the
// grapple's parts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/Player.h"
#include "game/player/grapple/RopeBlends.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace rope_blends_test {

using test_activities::BoundHandler;
using test_activities::Role;
using test_grapple::GrappleRig;

// A step large enough to reach any goal at once, the swing's and the climb's speed ranges and
// a span of 20.
const test_activities::Tuning kTuning = {{2632, 10.0f}, {2660, 0.5f}, {2664, 1.5f}, {2668, 1.0f},
                                         {2672, 3.0f},  {2700, 0.0f}, {2708, 20.0f}};

/// A grapple attached to something, its rope from a user body at the origin up to the rappel
/// body, the first target slot's wall facing +x, and her layers recording.
struct RopeRig {
  explicit RopeRig(const zyn::Vector3& rappel, const test_activities::Tuning& tuning = kTuning) : g(tuning) {
    g.attached = g.item;
    g.AddUserBody({0, 0, 0, 0});
    g.AddRappelBody(rappel);
    g.rig.p.rig.ownerSide.hasAnimation = true;
    zyn::GetLedgeState(g.rig.sc)->grapple[0].direction = {1, 0, 0, 0};
    for (test::RecordingLayer& layer : g.rig.p.rig.ownerSide.layers) layer.parameters[1] = layer.parameters[2] = 0.0f;
  }
  test::RecordingLayer& Layer(int i) { return g.rig.p.rig.ownerSide.layers[i]; }
  GrappleRig g;
};

TEST(RopeBlends, BoundToTheirEntriesAndControllers) {
  EXPECT_EQ(BoundHandler(0, 143, Role::kUpdate), &zyn::GrappleSwing_RopeBlend_Update);
  EXPECT_EQ(BoundHandler(0, 144, Role::kUpdate), &zyn::GrappleSwing_VelocityBlend_Update);
  EXPECT_EQ(BoundHandler(0, 144, Role::kPreEnter), &zyn::GrappleSwing_VelocityBlend_Update);
  EXPECT_EQ(BoundHandler(1, 150, Role::kUpdate), &zyn::GrappleClimb_RopeBlend_Update);
}

TEST(RopeBlends, SwingBlendFromTheRopeSideOfTheSwingVelocity) {
  struct Case {
    zyn::Vector3 velocity;
    float blend;
    float speed;
  };
  // The rope runs up (0, 0, 1); the wall's plane leaves every velocity here as it is.
  const float s5 = 0.5f + 5.0f / 20.0f, s7 = 0.5f + std::sqrt(50.0f) / 20.0f;
  const Case cases[] = {
      {{0, 0, 5, 0}, 1.0f, s5},     // along the rope: 2 before the clamp
      {{0, 0, -5, 0}, 0.0f, s5},    // against it
      {{0, 5, 0, 0}, 1.0f, s5},     // across it, to the rope's positive side: exactly 1
      {{0, -5, 0, 0}, -1.0f, s5},   // to its negative side
      {{0, 5, -5, 0}, 0.5f, s7},    // 135 degrees from the rope
      {{0, -5, -5, 0}, -0.5f, s7},
      {{0, 0, 0, 0}, 1.0f, 0.5f},   // at rest: acos(0) counts as across, the slowest speed
      {{0, 0, 100, 0}, 1.0f, 1.5f}, // fast: the speed range's top
  };
  for (const Case& c : cases) {
    RopeRig r({0, 0, 100, 0});
    r.g.Scratch().velocity = c.velocity;
    zyn::GrappleSwing_RopeBlend_Update(r.g.rig.sc);
    EXPECT_NEAR(r.Layer(0).parameters[1], c.blend, 1e-4f) << c.velocity.y << "," << c.velocity.z;
    ASSERT_FALSE(r.Layer(0).speeds.empty());
    EXPECT_NEAR(r.Layer(0).speeds.back(), c.speed, 1e-4f);
  }
}

TEST(RopeBlends, BlendInputsMoveAtMostTheStepAFrame) {
  test_activities::Tuning tuning = kTuning;
  tuning[0] = {2632, 0.25f};
  RopeRig r({0, 0, 100, 0}, tuning);
  r.g.Scratch().velocity = {0, 5, 0, 0};  // the goal is 1
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (float e : expected) {
    zyn::GrappleSwing_RopeBlend_Update(r.g.rig.sc);
    EXPECT_NEAR(r.Layer(0).parameters[1], e, 1e-6f);
  }
  r.g.Scratch().velocity = {0, -5, 0, 0};  // back to -1 the same way
  zyn::GrappleSwing_RopeBlend_Update(r.g.rig.sc);
  EXPECT_NEAR(r.Layer(0).parameters[1], 0.75f, 1e-6f);
  EXPECT_NEAR(zyn::RopeBlend::StepToward(0.0f, -3.0f, 0.25f), -0.25f, 1e-6f);
  EXPECT_NEAR(zyn::RopeBlend::StepToward(0.9f, 1.0f, 0.25f), 1.0f, 1e-6f);
}

TEST(RopeBlends, ClimbBlendFromTheRopeSideOfHerFacing) {
  struct Case {
    zyn::Vector3 rappel;
    float heading;
    float blend;
  };
  const Case cases[] = {
      // 45 degrees from her facing, on the rope's negative side: a full -1.
      {{0, -100, 100, 0}, 0.0f, -1.0f},
      // The rope leans 16.7 degrees from her facing: atan(0.3) / (pi / 4).
      {{0, -100, 30, 0}, 0.0f, -std::atan(0.3f) / 0.7853982f},
      // Facing the other way: 135 degrees, on the positive side, clamped.
      {{0, -100, 100, 0}, 3.1415927f, 1.0f},
  };
  for (const Case& c : cases) {
    RopeRig r(c.rappel);
    r.g.rig.hero->rotation.z = c.heading;
    r.g.Scratch().velocity = {0, 6, 8, 0};  // |v| = 10: halfway up the climb's speed range
    zyn::GrappleClimb_RopeBlend_Update(r.g.rig.sc);
    EXPECT_NEAR(r.Layer(1).parameters[1], c.blend, 1e-4f) << c.rappel.z << " " << c.heading;
    EXPECT_EQ(r.Layer(0).parameters[1], 0.0f) << "layer 1 only";
    ASSERT_FALSE(r.Layer(1).speeds.empty());
    EXPECT_NEAR(r.Layer(1).speeds.back(), 2.0f, 1e-4f);
  }
}

TEST(RopeBlends, VelocityBlendFromTheHorizontalGrappleVelocity) {
  struct Case {
    zyn::Vector3 velocity;
    float x, y;
  };
  // She faces -y (heading 0).
  const Case cases[] = {
      {{0, -25, 0, 0}, 0.0f, 1.0f},   // ahead at full speed
      {{0, -10, 7, 0}, 0.0f, 0.4f},   // slower: shorter; the vertical part does not count
      {{0, 40, 0, 0}, 0.0f, -1.0f},   // behind, beyond full speed
      {{25, 0, 0, 0}, 1.0f, 0.0f},    // to her left (+x)
      {{-25, 0, 0, 0}, -1.0f, 0.0f},  // to her right
      {{0, 0, 0, 0}, 0.0f, 0.0f},     // at rest
  };
  for (const Case& c : cases) {
    RopeRig r({0, 0, 100, 0});
    r.Layer(0).parameters[1] = r.Layer(0).parameters[2] = 0.5f;
    r.g.Scratch().velocity = c.velocity;
    zyn::GrappleSwing_VelocityBlend_Update(r.g.rig.sc);
    EXPECT_NEAR(r.Layer(0).parameters[1], c.x, 1e-4f) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(r.Layer(0).parameters[2], c.y, 1e-4f) << c.velocity.x << "," << c.velocity.y;
  }
  // At rest with a small step, both inputs close in on 0.
  test_activities::Tuning tuning = kTuning;
  tuning[0] = {2632, 0.2f};
  RopeRig r({0, 0, 100, 0}, tuning);
  r.Layer(0).parameters[1] = 0.5f;
  r.Layer(0).parameters[2] = -0.3f;
  zyn::GrappleSwing_VelocityBlend_Update(r.g.rig.sc);
  EXPECT_NEAR(r.Layer(0).parameters[1], 0.3f, 1e-6f);
  EXPECT_NEAR(r.Layer(0).parameters[2], -0.1f, 1e-6f);
  zyn::GrappleSwing_VelocityBlend_Update(r.g.rig.sc);
  EXPECT_NEAR(r.Layer(0).parameters[1], 0.1f, 1e-6f);
  EXPECT_NEAR(r.Layer(0).parameters[2], 0.0f, 1e-6f);
}

TEST(RopeBlends, NothingWithoutTheGrapplesParts) {
  enum Missing { kGrapple, kAttached, kRope, kUserBody, kRappelBody };
  struct Case {
    Missing missing;
    bool swingWrites, velocityWrites;
  };
  const Case cases[] = {
      {kGrapple, false, false}, {kAttached, false, false}, {kRope, false, false},
      {kUserBody, false, false}, {kRappelBody, false, true},  // the velocity blend needs no rappel body
  };
  for (const Case& c : cases) {
    RopeRig r({0, 0, 100, 0});
    if (c.missing == kGrapple) r.g.DropGrapple();
    if (c.missing == kAttached) r.g.attached = nullptr;
    if (c.missing == kRope) r.g.ropeAnswered = false;
    if (c.missing == kUserBody) r.g.rope.userBody = nullptr;
    if (c.missing == kRappelBody) r.g.rope.rappelBody = nullptr;
    r.g.Scratch().velocity = {0, -25, 0, 0};
    zyn::GrappleSwing_RopeBlend_Update(r.g.rig.sc);
    zyn::GrappleClimb_RopeBlend_Update(r.g.rig.sc);
    EXPECT_EQ(!r.Layer(0).speeds.empty(), c.swingWrites) << c.missing;
    EXPECT_TRUE(r.Layer(1).speeds.empty()) << c.missing;
    EXPECT_EQ(r.Layer(1).parameters[1], 0.0f) << c.missing;
    zyn::GrappleSwing_VelocityBlend_Update(r.g.rig.sc);
    EXPECT_EQ(r.Layer(0).parameters[2] != 0.0f, c.velocityWrites) << c.missing;
  }
}

}  // namespace rope_blends_test
