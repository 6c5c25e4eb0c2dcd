// Ragdoll-sized capsule chains dropped on a ground box, stepped as the game steps them (half
// frames, five sweeps): alone or in a pile of layers lying along each other, they come to
// rest without sinking into the ground or into each other beyond the contact slop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace capsule_pile {
namespace {

using test::V;

constexpr zyn::CollisionFilter kCollidesWithAll{0xffff, 0, 0xffff, 0};
constexpr float kHalfFrame = 0.5f;
constexpr float kGroundThickness = 20.0f;
/// A capsule that glances off the pile's flank rolls on across the ground with nothing to
/// slow it (rolling capsules lose no energy), so the ground reaches past anything can roll in
/// the run: the top layer falls under 90 units, which gives under 13 units a second of speed,
/// under 1,600 units in the run's 120 seconds. A body off the ground's edge would fall and
/// read as sunk through it.
constexpr float kGroundHalf = 2000.0f;
/// The ragdoll bench's bones: capsules of radius 6 around a 20-unit segment, mass 5.
constexpr float kRadius = 6.0f;
constexpr float kLength = 20.0f;
constexpr float kMass = 5.0f;
constexpr float kLinkSpacing = kLength + 2.0f * kRadius;
/// Chains of a layer lie side by side along y, three radii apart; each layer above is two
/// diameters higher and shifted half a row, so its chains fall into the grooves below.
constexpr float kRowGap = 3.0f * kRadius;
constexpr float kLayerGap = 4.0f * kRadius;
constexpr float kDrop = 10.0f;
/// Turns a capsule's axis (local z) onto x.
constexpr zyn::Quaternion kAlongX{0.0f, 0.70710677f, 0.0f, 0.70710677f};
/// What a settling pile may keep beyond the slop: the position pass takes a share of the
/// error each step while the weight above presses again (about 0.3 at the deepest; with
/// one point a pair, over 3).
constexpr float kPileAllowance = 0.5f;

struct Pile {
  std::vector<zyn::PhysicsBody*> bodies;
};

/// A body-less box whose top is the plane z = 0.
void MakeGroundBox(zyn::PhysicsWorld& world) {
  zyn::PhysicsShape* ground = world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  ground->SetBox(V(kGroundHalf, kGroundHalf, 0.5f * kGroundThickness), V(0, 0, -0.5f * kGroundThickness),
                 zyn::phys::Identity());
}

/// `layers` layers of `perLayer` chains of `links` capsules on ball joints, lying along x.
Pile MakePile(zyn::PhysicsWorld& world, int perLayer, int layers, int links) {
  zyn::MassProperties capsule;
  capsule.SetCapsule(kMass, kRadius, kLength);
  Pile pile;
  for (int layer = 0; layer < layers; ++layer) {
    for (int row = 0; row < perLayer; ++row) {
      const float y = (static_cast<float>(row) - 0.5f * static_cast<float>(perLayer - 1) +
                       0.5f * static_cast<float>(layer % 2)) *
                      kRowGap;
      const float z = kRadius + kDrop + static_cast<float>(layer) * kLayerGap;
      zyn::PhysicsBody* previous = nullptr;
      for (int i = 0; i < links; ++i) {
        zyn::PhysicsBody* body = world.AllocBody();
        body->SetMassProperties(capsule);
        body->SetPosition(V(static_cast<float>(i) * kLinkSpacing, y, z));
        body->SetOrientation(kAlongX);
        zyn::PhysicsShape* shape = world.AllocShape();
        shape->collisionEntry->filter = kCollidesWithAll;
        shape->SetCapsule(kRadius, kLength, V(0, 0, 0), zyn::phys::Identity());
        body->AttachShape(shape);
        if (previous != nullptr) {
          world.AllocJoint()->SetAnchor(previous, body, V((static_cast<float>(i) - 0.5f) * kLinkSpacing, y, z));
        }
        pile.bodies.push_back(body);
        previous = body;
      }
    }
  }
  return pile;
}

/// The two ends of a body's capsule segment.
void SegmentOf(const zyn::PhysicsBody& body, zyn::Vector3* from, zyn::Vector3* to) {
  const zyn::Vector3 half = zyn::QuaternionRotate(body.orientation, V(0, 0, 0.5f * kLength));
  *from = zyn::phys::Sub(body.position, half);
  *to = zyn::phys::Add(body.position, half);
}

/// The deepest overlap of the pile's capsules, with the ground (z = 0) and with each other
/// (pairs joined by a joint do not collide and are not counted), measured on the bodies'
/// poses, so sleeping bodies count too.
float DeepestOverlap(const Pile& pile) {
  float deepest = 0.0f;
  for (size_t i = 0; i < pile.bodies.size(); ++i) {
    zyn::Vector3 a0, a1;
    SegmentOf(*pile.bodies[i], &a0, &a1);
    deepest = std::max(deepest, kRadius - std::min(a0.z, a1.z));
    for (size_t j = i + 1; j < pile.bodies.size(); ++j) {
      if (zyn::BodiesJoined(pile.bodies[i], pile.bodies[j])) continue;
      zyn::Vector3 b0, b1, c1, c2;
      SegmentOf(*pile.bodies[j], &b0, &b1);
      const float distance = std::sqrt(zyn::SegmentClosestPoints(a0, a1, b0, b1, &c1, &c2));
      deepest = std::max(deepest, 2.0f * kRadius - distance);
    }
  }
  return deepest;
}

struct PileCase {
  const char* name;
  int perLayer, layers, links;
  float allowance;  ///< beyond the slop
};

TEST(CapsulePileTest, CapsuleChainsLandingOnTheGroundSinkNoFurtherThanTheSlop) {
  // A pile of capsules lying along each other used to keep them over three units deep in
  // each other: each pair touched at one point, which jumped from one end of the pair to the
  // other, and the end left free sank.
  const PileCase cases[] = {
      {"one chain", 1, 1, 8, 0.0f},
      {"loose capsules in four layers", 5, 4, 1, kPileAllowance},
      {"chains in three layers", 5, 3, 4, kPileAllowance},
  };
  constexpr int kSteps = 240;
  constexpr int kLanded = 120;
  for (const PileCase& c : cases) {
    const int bodies = c.perLayer * c.layers * c.links;
    test::WorldFixture f(zyn::PhysicsWorldSettings{bodies, bodies + 1, 0, bodies, 8 * bodies, 4});
    f.world.SetGravity(test::kGameGravity);
    MakeGroundBox(f.world);
    const Pile pile = MakePile(f.world, c.perLayer, c.layers, c.links);
    float deepest = 0.0f;
    for (int step = 0; step < kSteps; ++step) {
      f.world.Step(kHalfFrame, false);
      if (step >= kLanded) deepest = std::max(deepest, DeepestOverlap(pile));
    }
    EXPECT_LE(deepest, f.world.contactSlop + c.allowance) << c.name;
    for (const zyn::PhysicsBody* body : pile.bodies) {
      ASSERT_LT(std::max(std::fabs(body->position.x), std::fabs(body->position.y)), kGroundHalf)
          << c.name << ": rolled off the ground";
      ASSERT_GT(body->position.z, 0.0f) << c.name;
    }
  }
}

}  // namespace
}  // namespace capsule_pile
