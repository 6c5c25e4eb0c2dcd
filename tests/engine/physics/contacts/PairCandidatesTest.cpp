/*
 * Tests how candidate pairs are chosen before any contact is computed. StartsPairs decides from
 * one shape whether it may look for partners, MayPair decides whether two given shapes may meet,
 * and FindCollisionPairs uses the broad phase to collect the pairs of a whole world. The first
 * tests change one property at a time on two overlapping boxes. The later ones put boxes in a row
 * and compare the pairs found with a direct count, then with some of the boxes asleep.
 */
#include "engine/physics/contacts/PairCandidates.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/physics/contacts/CollisionPairs.h"
#include "engine/physics/PhysicsJoint.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

constexpr zyn::CollisionFilter kEverything{0xffff, 0, 0xffff, 0};

// Makes a unit cube centred on the given point. With a body, the body takes the position and the
// shape sits at its origin; without one, the point becomes the shape's own offset, as there is no
// body to carry it.
zyn::PhysicsShape* BoxShape(zyn::PhysicsWorld& world, zyn::PhysicsBody* body, const zyn::Vector3& at) {
  zyn::PhysicsShape* shape = world.AllocShape();
  shape->collisionEntry->filter = kEverything;
  shape->SetBox(V(0.5f, 0.5f, 0.5f), body != nullptr ? V(0, 0, 0) : at, zyn::phys::Identity());
  if (body != nullptr) {
    body->SetPosition(at);
    body->AttachShape(shape);
  }
  return shape;
}

struct PairScene {
  PairScene() {
    a = BoxShape(f.world, f.world.AllocBody(), V(0, 0, 0));
    b = BoxShape(f.world, f.world.AllocBody(), V(0.8f, 0, 0));
  }
  test::WorldFixture f;
  zyn::PhysicsShape* a;
  zyn::PhysicsShape* b;
};

bool RefuseAll(int32_t, zyn::PhysicsShape*, zyn::PhysicsShape*) { return false; }

// The two expected answers are independent. A first shape that is asleep or excluded fails
// StartsPairs, yet MayPair still accepts it, so MayPair alone is not enough: a caller has to ask
// StartsPairs about the first shape too. The second shape's exclusion, by contrast, is caught by
// MayPair.
TEST(PairCandidatesTest, EveryRuleCanRefuseAPair) {
  struct Case {
    const char* name;
    void (*change)(PairScene& s);
    bool starts;
    bool pairs;
  };
  const Case cases[] = {
      {"plain", [](PairScene&) {}, true, true},
      {"first asleep", [](PairScene& s) { s.a->body->flags |= zyn::PhysicsBody::kAsleep; }, false, true},
      {"first excluded", [](PairScene& s) { s.a->body->flags |= zyn::PhysicsBody::kExcluded; }, false, true},
      {"other excluded", [](PairScene& s) { s.b->body->flags |= zyn::PhysicsBody::kExcluded; }, true, false},
      {"other without dynamic pairs",
       [](PairScene& s) { s.b->collisionEntry->flags &= ~zyn::CollisionGeomEntry::kDynamicPairs; }, true, false},
      {"other moving body-less",
       [](PairScene& s) { s.b->collisionEntry->flags |= zyn::CollisionGeomEntry::kMovingBodyless; }, true, false},
      {"same body", [](PairScene& s) { s.a->body->AttachShape(s.b); }, true, false},
      {"filters miss", [](PairScene& s) { s.b->collisionEntry->filter.category = 0; }, true, false},
      {"negative group", [](PairScene& s) { s.a->collisionEntry->filter.group = s.b->collisionEntry->filter.group = -3; },
       true, false},
      {"joint without keep-colliding",
       [](PairScene& s) { s.f.world.AllocJoint()->AttachBodies(s.a->body, s.b->body); }, true, false},
      {"joint keeping them colliding",
       [](PairScene& s) {
         zyn::PhysicsJoint* joint = s.f.world.AllocJoint();
         joint->flags |= zyn::PhysicsJoint::kKeepColliding;
         joint->AttachBodies(s.a->body, s.b->body);
       },
       true, true},
      {"class filter refuses", [](PairScene& s) { s.f.world.SetPairFilter(1, 1, &RefuseAll); }, true, false},
  };
  for (const Case& c : cases) {
    // A new scene for each case, because the changes to flags, joints and filters would otherwise
    // pile up.
    PairScene s;
    c.change(s);
    EXPECT_EQ(zyn::StartsPairs(*s.a), c.starts) << c.name;
    EXPECT_EQ(zyn::MayPair(s.f.world, *s.a, *s.b), c.pairs) << c.name;
  }
}

// The ground never searches for partners itself, so its pairs have to come from the body's side,
// where MayPair accepts it as the second shape.
TEST(PairCandidatesTest, StaticBodylessShapesDoNotStartPairsButAreFound) {
  PairScene s;
  zyn::PhysicsShape* ground = BoxShape(s.f.world, nullptr, V(0, 0, -1));
  EXPECT_FALSE(zyn::StartsPairs(*ground));
  EXPECT_TRUE(zyn::MayPair(s.f.world, *s.a, *ground));
  // A joint of the body to the world without keep-colliding keeps it off body-less shapes.
  s.f.world.AllocJoint()->AttachBodies(nullptr, s.a->body);
  EXPECT_FALSE(zyn::MayPair(s.f.world, *s.a, *ground));
}

}  // namespace

namespace {

/// Overlapping boxes in a row on bodies, found through their world's broad phase.
struct RowScene {
  // The reference is bound to the broad phase of f's world, so f must stay declared before it:
  // members are initialised in declaration order.
  explicit RowScene(uint32_t count) : broadPhase(f.world.Collision().GetBroadPhase()) {
    for (uint32_t i = 0; i < count; ++i) {
      shapes.push_back(BoxShape(f.world, f.world.AllocBody(), V(0.8f * static_cast<float>(i), 0, 0)));
    }
    // The shapes were placed after the world was made; the broad phase has to take in their bounds
    // before it is searched.
    broadPhase.Update();
  }
  test::WorldFixture f;
  zyn::BroadPhase& broadPhase;
  std::vector<zyn::PhysicsShape*> shapes;
};

// The return value counts the shapes that started pairs, all five here, and not the pairs
// themselves, which are in pairs.Count().
TEST(FindCollisionPairsTest, EveryOverlapIsAddedOnce) {
  RowScene s(5);
  zyn::CollisionPairs pairs(64);
  zyn::PhysicsShape* active[64];
  pairs.Begin(zyn::ContactParams{1.0f, 0.0f});
  EXPECT_EQ(zyn::FindCollisionPairs(s.f.world, pairs, active, 64), 5u);
  // Neighbours overlap, and so do boxes two apart through the bounds margin: count by brute force.
  std::set<std::pair<zyn::PhysicsShape*, zyn::PhysicsShape*>> found;
  for (uint32_t i = 0; i < pairs.Count(); ++i) {
    zyn::PhysicsShape* a = pairs.At(i).shapeA;
    zyn::PhysicsShape* b = pairs.At(i).shapeB;
    // Ordering the two pointers makes (a, b) and (b, a) the same key, so a pair found from both
    // sides fails the insert.
    EXPECT_TRUE(found.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a)).second) << "pair twice";
  }
  uint32_t expected = 0;
  for (uint32_t i = 0; i < 5; ++i) {
    for (uint32_t j = i + 1; j < 5; ++j) {
      if (s.shapes[i]->collisionEntry->ComputeBounds().Overlaps(s.shapes[j]->collisionEntry->ComputeBounds())) ++expected;
    }
  }
  EXPECT_EQ(pairs.Count(), expected);
  // Five boxes in a row have four neighbouring pairs, each overlapping by 0.2. This floor keeps
  // the comparison above from passing with nothing found on either side.
  EXPECT_GE(expected, 4u);
  pairs.Submit();
  pairs.WaitAll();
}

// Boxes 1 and 2 overlap but both sleep, so no pair forms between them, and every pair found must
// start from box 0.
TEST(FindCollisionPairsTest, SleepersPairOnlyWithTheAwakeAndJointsWakeTheirPartners) {
  RowScene s(3);
  s.shapes[1]->body->flags |= zyn::PhysicsBody::kAsleep;
  s.shapes[2]->body->flags |= zyn::PhysicsBody::kAsleep;
  zyn::CollisionPairs pairs(64);
  zyn::PhysicsShape* active[64];
  pairs.Begin(zyn::ContactParams{1.0f, 0.0f});
  EXPECT_EQ(zyn::FindCollisionPairs(s.f.world, pairs, active, 64), 1u);
  for (uint32_t i = 0; i < pairs.Count(); ++i) EXPECT_EQ(pairs.At(i).shapeA, s.shapes[0]);
  // A joint (keeping them colliding) from the awake body wakes its partner, whose pairs follow.
  zyn::PhysicsJoint* joint = s.f.world.AllocJoint();
  joint->flags |= zyn::PhysicsJoint::kKeepColliding;
  joint->AttachBodies(s.shapes[0]->body, s.shapes[2]->body);
  // Begin empties the list, so the second search starts afresh even though the first one's pairs
  // were never submitted.
  pairs.Begin(zyn::ContactParams{1.0f, 0.0f});
  EXPECT_EQ(zyn::FindCollisionPairs(s.f.world, pairs, active, 64), 2u);
  EXPECT_FALSE(s.shapes[2]->body->IsAsleep());
  // Box 1 overlaps awake boxes on both sides and still sleeps: finding a pair does not wake a
  // body, whereas the joint does.
  EXPECT_TRUE(s.shapes[1]->body->IsAsleep());
  pairs.Submit();
  pairs.WaitAll();
}

}  // namespace
