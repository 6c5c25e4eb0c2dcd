// The rope pull: the stick's bands and the force each gives, the pull on the held body (its
// scale limited per unit of mass, a braking pull without stick), the lift on the rope body,
// the blends and playback speed from the held body's motion, the step callback that keeps her
// at the attach point facing along it, and the records of entry 285.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/PhysicsBody.h"
#include "game/player/Player.h"
#include "game/player/grapple/HeldPull.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/grapple/RopePull.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace rope_pull_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_grapple::GrappleRig;

constexpr float kHalfPi = 1.5707964f;

zyn::PhysicsBody Body(float mass) {
  zyn::PhysicsBody body = {};
  body.mass = mass;
  body.orientation = {0, 0, 0, 1};
  return body;
}

TEST(RopePull, BandsOfTheStickAngle) {
  const zyn::HeldPullLimits l = {30.0f, -30.0f, 150.0f, -150.0f};
  struct Case {
    float x;
    int32_t band;
  };
  const Case cases[] = {{0, 0},     {29.9f, 0}, {30, 3},    {149.9f, 3}, {150, 1}, {180, 1},
                        {-29.9f, 0}, {-30, 2},  {-149.9f, 2}, {-150, 1}, {-180, 1}};
  for (const Case& c : cases) EXPECT_EQ(zyn::HeldPull_ClassifyAmount(c.x, l), c.band) << c.x;
}

TEST(RopePull, ForceOfEachBand) {
  GrappleRig g;
  g.rig.player->stickMagnitude = 0.5f;
  const zyn::HeldPullLimits l = {30.0f, -30.0f, 150.0f, -150.0f};
  const zyn::Vector3 d = {1, 0, 0, 0};
  struct Case {
    float x;
    int32_t band;
    zyn::Vector3 d;
    zyn::Vector3 force;
  };
  const Case cases[] = {
      {0, 0, d, {-5, 0, 0, 0}},   // push/pull: against the direction
      {170, 1, d, {5, 0, 0, 0}},  // beyond the turn limit: along it
      {-90, 2, d, {0, -5, 0, 0}}, // halfway through the negative turn: a quarter turn one way
      {90, 3, d, {0, 5, 0, 0}},   // and the other
      // A nearly vertical direction is her backward facing (she faces -y).
      {170, 1, {0.01f, 0.02f, 1, 0}, {0, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(zyn::HeldPull_ForceVector(*g.rig.player, c.x, 10.0f, c.band, c.d, l), c.force)) << c.x;
  }
}

/// A player pulling a held body of the given mass at rest, her end at an attach body.
struct PullRig {
  explicit PullRig(float mass, const test_activities::Tuning& tuning)
      : g(tuning), rope(Body(1.0f)), held(Body(mass)), attach(Body(1.0f)) {
    g.rig.p.rig.ownerSide.hasAnimation = true;
    record = zyn::GetRopePull(g.rig.sc);
    g.Scratch().ropeBody = &rope;
    record->heldBody = &held;
    record->attachBody = &attach;
    record->pullPoint = {0, 0, 0, 0};
    record->pullDirection = {1, 0, 0, 0};  // D = (-1, 0, 0)
    g.rig.player->stickInput = std::make_unique<zyn::PlayerStickInput>(g.rig.hero, 0);
  }
  void Stick(float magnitude, float heading) {
    g.rig.player->stickMagnitude = magnitude;
    g.rig.player->stickInput->current->stickHeading = heading;
  }
  test::RecordingLayer& Layer() { return g.rig.p.rig.ownerSide.layers[0]; }
  GrappleRig g;
  zyn::PhysicsBody rope, held, attach;
  zyn::RopePullRecord* record = nullptr;
};

// Pull scale 10, speed range 0.5-2 over 10, bands 60 and 60 (limits 30 and 150), a pull
// factor that never limits.
const test_activities::Tuning kPullTuning = {{4468, 10.0f}, {4456, 10.0f}, {4460, 0.5f}, {4464, 2.0f},
                                             {4484, 60.0f}, {4488, 60.0f}, {4476, 1000.0f}};

TEST(RopePull, StickIntoAPullOnTheHeldBody) {
  struct Case {
    const char* name;
    float magnitude, heading;
    zyn::Vector3 force;  ///< on the held body of mass 4 at rest (force = wanted velocity x 1)
  };
  const Case cases[] = {
      {"ahead, along her facing: band 0 pushes", 1.0f, 0.0f, {10, 0, 0, 0}},
      {"to her left: a quarter turn of band 3", 1.0f, kHalfPi, {0, -10, 0, 0}},
      {"no stick: no wanted velocity", 0.0f, 0.0f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    PullRig r(4.0f, kPullTuning);
    r.Stick(c.magnitude, c.heading);
    zyn::Rope_Pull_Update(r.g.rig.sc);
    EXPECT_TRUE(Near(r.held.userForce, c.force)) << c.name;
    EXPECT_TRUE(Near(r.rope.userForce, {0, 0, 0.9492f, 0})) << c.name;
  }
  // Without stick a moving body is still pulled toward standing still.
  PullRig r(4.0f, kPullTuning);
  r.held.linearVelocity = {2, 0, 0, 0};
  zyn::Rope_Pull_Update(r.g.rig.sc);
  EXPECT_TRUE(Near(r.held.userForce, {-2, 0, 0, 0}));
}

TEST(RopePull, ScaleLimitedPerUnitOfMassAndByTheMultiplier) {
  struct Case {
    float mass, perMass, multiplier;
    float force;  ///< along +x; the wanted speed times mass / 4
  };
  const Case cases[] = {
      {4.0f, 0.0f, 1.0f, 10.0f},    // no per-mass limit: the scale, 10
      {4.0f, 20.0f, 1.0f, 5.0f},    // 20 / 4 = 5 < 10
      {1.0f, 20.0f, 1.0f, 2.5f},    // 20 / 1 = 20: the scale 10 stands, force 10 x 1 / 4
      {4.0f, 20.0f, 2.0f, 10.0f},   // both doubled: min(20, 10) = 10
  };
  for (const Case& c : cases) {
    test_activities::Tuning tuning = kPullTuning;
    tuning.push_back({4472, c.perMass});
    PullRig r(c.mass, tuning);
    r.g.rig.player->grapple.pullMultiplier = c.multiplier;
    r.Stick(1.0f, 0.0f);
    zyn::Rope_Pull_Update(r.g.rig.sc);
    EXPECT_NEAR(r.held.userForce.x, c.force, 1e-4f) << c.mass << " " << c.perMass << " " << c.multiplier;
  }
}

TEST(RopePull, BlendsAndSpeedFromTheHeldBodysMotion) {
  struct Case {
    zyn::Vector3 velocity;
    float blend0, blend1, speed;
  };
  // She faces -y; her side s = up x facing is +x.
  const Case cases[] = {
      {{0, -3, 0, 0}, 0.0f, -0.3f, 0.5f + 1.5f * 0.3f},
      {{4, 0, 0, 0}, -0.4f, 0.0f, 0.5f + 1.5f * 0.4f},
      {{-30, 30, 0, 0}, 1.0f, 1.0f, 2.0f},  // clamped, the speed range's top
      {{0.5f, 0, 5, 0}, -0.05f, 0.0f, 1.0f},  // slow across the ground: speed 1
  };
  for (const Case& c : cases) {
    PullRig r(4.0f, kPullTuning);
    r.held.linearVelocity = c.velocity;
    zyn::Rope_Pull_Update(r.g.rig.sc);
    EXPECT_NEAR(r.record->blend[0], c.blend0, 1e-5f) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(r.record->blend[1], c.blend1, 1e-5f);
    EXPECT_NEAR(r.Layer().parameters[1], c.blend0, 1e-5f);
    EXPECT_NEAR(r.Layer().parameters[2], c.blend1, 1e-5f);
    ASSERT_FALSE(r.Layer().speeds.empty());
    EXPECT_NEAR(r.Layer().speeds.back(), c.speed, 1e-5f);
  }
}

TEST(RopePull, NothingWithoutARopeBodyOnlyTheLiftWithoutAHeldBody) {
  PullRig r(4.0f, kPullTuning);
  r.Stick(1.0f, 0.0f);
  r.g.Scratch().ropeBody = nullptr;
  zyn::Rope_Pull_Update(r.g.rig.sc);
  EXPECT_TRUE(Near(r.held.userForce, {0, 0, 0, 0}));
  EXPECT_TRUE(r.Layer().speeds.empty());
  r.g.Scratch().ropeBody = &r.rope;
  r.record->heldBody = nullptr;
  zyn::Rope_Pull_Update(r.g.rig.sc);
  EXPECT_TRUE(Near(r.rope.userForce, {0, 0, 0.9492f, 0}));
  EXPECT_TRUE(r.Layer().speeds.empty());
}

TEST(RopePull, TheStepCallbackKeepsHerAtTheAttachPointFacingAlongIt) {
  PullRig r(4.0f, kPullTuning);
  EXPECT_EQ(BoundHandler(0, 285, Role::kEnter), &zyn::Rope_Pull_Enter);
  EXPECT_EQ(BoundHandler(0, 285, Role::kContinue), &zyn::Rope_Pull_Enter);
  EXPECT_EQ(BoundHandler(0, 285, Role::kUpdate), &zyn::Rope_Pull_Update);
  EXPECT_EQ(BoundHandler(0, 285, Role::kExit), &zyn::Rope_Release_Exit) << "one record with the release";
  r.attach.position = {100, 50, 10, 0};
  r.attach.orientation = {0, 0, 0.70710677f, 0.70710677f};  // a quarter turn about up
  r.record->attachPoint = {10, 0, 0, 0};                     // turned to (0, 10, 0)
  r.record->attachDirection = {0, -1, 0.5f, 0};              // turned to (1, 0, 0.5): heading pi/2
  r.g.rig.hero->position = {0, 0, 0, 0};
  r.g.rig.hero->rotation.x = 0.1f;
  zyn::Rope_Pull_Enter(r.g.rig.sc);
  r.g.rig.sc->RunStateCallback();
  EXPECT_TRUE(Near(r.g.rig.hero->position, {100, 60, 10, 0}, 1e-3f));
  EXPECT_TRUE(Near(r.g.rig.player->GetSourceVector(1), {100, 60, 10, 0}, 1e-3f));
  EXPECT_NEAR(r.g.rig.hero->rotation.z, kHalfPi, 1e-4f);
  EXPECT_NEAR(r.g.rig.hero->rotation.x, 0.1f, 1e-6f) << "only the heading turns";
  // Without an attach body she stays.
  r.record->attachBody = nullptr;
  r.g.rig.hero->position = {0, 0, 0, 0};
  r.g.rig.sc->RunStateCallback();
  EXPECT_TRUE(Near(r.g.rig.hero->position, {0, 0, 0, 0}));
}

}  // namespace rope_pull_test
