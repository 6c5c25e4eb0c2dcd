// The rope pull: the force toward the wanted velocity at the rope's point, flat, limited by the
// pull factor times the body's mass and her multiplier, capped by the maximum; a sleeping body
// is woken first.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "game/player/Player.h"
#include "game/player/grapple/RopePullForce.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace rope_pull_force_test {

using test_activities::Near;
using test_grapple::GrappleRig;

struct PullCase {
  const char* name;
  float factor, maximum, multiplier;
  zyn::Vector3 target;
  zyn::Vector3 expected;
};

TEST(RopePullForce, ForceTowardTheTargetVelocityWithinTheLimit) {
  // A body of mass 8 at rest: the force is (target - 0) x 2, z dropped.
  const PullCase cases[] = {
      {"within the limit", 10.0f, 0.0f, 1.0f, {3, 4, 9, 0}, {6, 8, 0, 0}},
      {"factor x mass limits", 0.5f, 0.0f, 1.0f, {3, 4, 0, 0}, {2.4f, 3.2f, 0, 0}},           // limit 4
      {"multiplier scales the limit", 0.5f, 0.0f, 2.0f, {3, 4, 0, 0}, {4.8f, 6.4f, 0, 0}},    // limit 8
      {"the maximum caps it", 10.0f, 3.0f, 1.0f, {3, 4, 0, 0}, {1.8f, 2.4f, 0, 0}},          // limit 3
      {"maximum times multiplier", 10.0f, 3.0f, 2.0f, {3, 4, 0, 0}, {3.6f, 4.8f, 0, 0}},     // limit 6
      {"no factor: no force", 0.0f, 0.0f, 1.0f, {3, 4, 0, 0}, {0, 0, 0, 0}},
  };
  for (const PullCase& c : cases) {
    GrappleRig g({{4476, c.factor}, {4480, c.maximum}});
    g.rig.player->grapple.pullMultiplier = c.multiplier;
    zyn::PhysicsBody body = {};
    body.mass = 8.0f;
    zyn::Rope::ApplyPullForce(g.rig.hero, &body, {0, 0, 0, 0}, c.target);
    EXPECT_TRUE(Near(body.userForce, c.expected, 1e-4f)) << c.name;
  }
}

TEST(RopePullForce, ThePointsOwnVelocityCountsAndASleepingBodyWakes) {
  GrappleRig g({{4476, 100.0f}});
  zyn::PhysicsBody body = {};
  body.mass = 4.0f;
  body.position = {0, 0, 0, 0};
  body.linearVelocity = {1, 0, 0, 0};
  body.angularVelocity = {0, 0, 1, 0};  // the point (2, 0, 0) moves at (0, 2, 0) by the spin
  body.flags = zyn::PhysicsBody::kAsleep;
  zyn::Rope::ApplyPullForce(g.rig.hero, &body, {2, 0, 0, 0}, {1, 2, 0, 0});
  EXPECT_FALSE(body.IsAsleep());
  EXPECT_TRUE(Near(body.userForce, {0, 0, 0, 0}, 1e-5f)) << "the point already moves as asked";
  zyn::Rope::ApplyPullForce(g.rig.hero, &body, {2, 0, 0, 0}, {1, 0, 0, 0});
  EXPECT_TRUE(Near(body.userForce, {0, -2, 0, 0}, 1e-5f));
  EXPECT_TRUE(Near(body.userTorque, {0, 0, -4, 0}, 1e-5f)) << "applied at the point";
}

TEST(RopePullForce, NothingWithoutAPlayerOrABody) {
  GrappleRig g({{4476, 10.0f}});
  zyn::PhysicsBody body = {};
  body.mass = 1.0f;
  zyn::Rope::ApplyPullForce(g.item, &body, {}, {5, 0, 0, 0});
  EXPECT_TRUE(Near(body.userForce, {0, 0, 0, 0}));
  zyn::Rope::ApplyPullForce(g.rig.hero, nullptr, {}, {5, 0, 0, 0});
}

}  // namespace rope_pull_force_test
