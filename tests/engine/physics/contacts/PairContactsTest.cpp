/*
 * Checks the steps that turn touching shapes into solver-ready contact points.
 * CollidePrimitivePair writes raw points for two spheres. FinishPairContacts then puts the pair in
 * working order, swapping it in place if needed, and fills in bodies, friction, restitution and
 * relative velocity. ChooseClusterContacts is tested apart from these, on hand-made points: it
 * thins a cluster and shares out the friction bound. MakePair joins the first two steps, so each
 * FinishPairContacts test starts from real collision output.
 */
#include "engine/physics/contacts/PairContacts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/collision/geometry/ShapePairTable.h"
#include "engine/physics/contacts/StaticContactChoice.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

// The first value comes back below as a factor of the friction bound, the second as the softness
// of a finished contact.
constexpr zyn::ContactParams kParams{2.0f, 0.25f};

// Puts the sphere at the same world place either way: with a body the shape is centred on it and
// the body moves to `at`; without one the shape itself carries `at`.
zyn::PhysicsShape* SphereOn(zyn::PhysicsWorld& world, zyn::PhysicsBody* body, float radius, const zyn::Vector3& at) {
  zyn::PhysicsShape* shape = world.AllocShape();
  shape->SetSphere(radius, body != nullptr ? V(0, 0, 0) : at);
  if (body != nullptr) {
    body->SetPosition(at);
    body->AttachShape(shape);
  }
  return shape;
}

zyn::PhysicsBody* BodyOfMass(zyn::PhysicsWorld& world, float mass) {
  zyn::PhysicsBody* body = world.AllocBody();
  zyn::MassProperties mp;
  mp.SetBox(mass, V(1, 1, 1));
  body->SetMassProperties(mp);
  return body;
}

TEST(PairContactsTest, PrimitivePairsWriteHeadsWithThePrimitiveFeature) {
  test::WorldFixture f;
  zyn::PhysicsShape* a = SphereOn(f.world, BodyOfMass(f.world, 1.0f), 1.0f, V(0, 0, 0));
  zyn::PhysicsShape* b = SphereOn(f.world, BodyOfMass(f.world, 1.0f), 1.0f, V(1.5f, 0, 0));
  zyn::ContactPoint out[zyn::kPairContacts];
  // Centres 1.5 apart with radii adding up to 2 give a separation of 1.5 - 2 = -0.5, and the
  // normal runs from a to b.
  ASSERT_EQ(zyn::CollidePrimitivePair(zyn::GetShapePairTable(), out, zyn::kPairContacts, *a, *b), 1u);
  EXPECT_NEAR(out[0].normal.x, 1.0f, 1e-3f);  // the test normalises with an estimate
  EXPECT_NEAR(out[0].separation, -0.5f, 1e-5f);
  EXPECT_EQ(out[0].feature, zyn::kPrimitiveFeature);
  // Apart: nothing.
  b->body->SetPosition(V(3, 0, 0));
  EXPECT_EQ(zyn::CollidePrimitivePair(zyn::GetShapePairTable(), out, zyn::kPairContacts, *a, *b), 0u);
}

zyn::CollisionPair MakePair(zyn::PhysicsShape* a, zyn::PhysicsShape* b) {
  zyn::CollisionPair pair;
  // Fields the collision call does not write must start at zero and not as stack leftovers. The
  // cast to void* keeps compilers quiet about clearing a class type bytewise.
  std::memset(static_cast<void*>(&pair), 0, sizeof(pair));
  pair.shapeA = a;
  pair.shapeB = b;
  pair.count = static_cast<int32_t>(zyn::CollidePrimitivePair(zyn::GetShapePairTable(), pair.contacts,
                                                              zyn::kPairContacts, *a, *b));
  return pair;
}

TEST(PairContactsTest, ABodylessSecondShapeIsSwappedAndTheNormalsTurn) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = BodyOfMass(f.world, 3.0f);
  zyn::PhysicsShape* onBody = SphereOn(f.world, body, 1.0f, V(0, 0, 0));
  onBody->friction = 0.5f;
  onBody->restitution = 0.75f;
  zyn::PhysicsShape* loose = SphereOn(f.world, nullptr, 1.0f, V(1.5f, 0, 0));
  loose->restitution = 0.25f;
  // At a point (x, y, 0) this spin gives the velocity (-y, x, 0), so the y part equals the
  // contact's own x while the body sits at the origin.
  body->SetAngularVelocity(V(0, 0, 1));
  zyn::CollisionPair pair = MakePair(onBody, loose);
  ASSERT_EQ(pair.count, 1);
  zyn::FinishPairContacts(&pair, 1, kParams);
  EXPECT_EQ(pair.shapeA, loose);
  EXPECT_EQ(pair.shapeB, onBody);
  const zyn::ContactPoint& p = pair.contacts[0];
  // The normal runs from A to B, so swapping the shapes has to negate it as well; otherwise the
  // solver would pull the pair together.
  EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f);  // from the loose shape towards the body's
  EXPECT_EQ(p.bodyA, nullptr);
  EXPECT_EQ(p.bodyB, body);
  EXPECT_EQ(p.shape1, loose);
  EXPECT_EQ(p.shape2, onBody);
  EXPECT_EQ(p.solverSlot, -1);
  EXPECT_FLOAT_EQ(p.restitution, 0.25f);
  // Only one side has a body, so its mass of 3 is the one used: 2 * 3 * 0.5 = 3.
  EXPECT_FLOAT_EQ(p.frictionBound, 2.0f * 3.0f * 0.5f);
  EXPECT_FLOAT_EQ(p.softness, 0.25f);
  // The contact sits on +x of the spinning body: its material moves along +y.
  EXPECT_NEAR(p.relativeVelocity.y, p.position.x, 1e-5f);
}

TEST(PairContactsTest, TheMoreAwakeBodyComesFirst) {
  test::WorldFixture f;
  zyn::PhysicsBody* light = BodyOfMass(f.world, 1.0f);
  zyn::PhysicsBody* heavy = BodyOfMass(f.world, 4.0f);
  zyn::PhysicsShape* a = SphereOn(f.world, light, 1.0f, V(0, 0, 0));
  zyn::PhysicsShape* b = SphereOn(f.world, heavy, 1.0f, V(0, 0, 1.5f));
  // The unswapped order gives heavy minus light, -1 - 0 = -1; the swapped order gives 0 - (-1) =
  // 1.
  heavy->SetLinearVelocity(V(0, 0, -1));
  struct Case {
    int32_t wakeA, wakeB;
    bool swapped;
  };
  // Only a strictly higher wake level on the second body swaps the pair; the tie at 1 and 1 keeps
  // the order it came in.
  for (const Case& c : {Case{2, 1, false}, Case{1, 1, false}, Case{1, 2, true}}) {
    light->wakeLevel = c.wakeA;
    heavy->wakeLevel = c.wakeB;
    // Built anew for each case, because finishing swaps the shapes inside the pair and would leave
    // the next case starting in the wrong order.
    zyn::CollisionPair pair = MakePair(a, b);
    ASSERT_EQ(pair.count, 1);
    zyn::FinishPairContacts(&pair, 1, kParams);
    EXPECT_EQ(pair.shapeA, c.swapped ? b : a) << c.wakeA << " " << c.wakeB;
    const zyn::ContactPoint& p = pair.contacts[0];
    EXPECT_NEAR(p.normal.z, c.swapped ? -1.0f : 1.0f, 1e-3f);
    // B's point velocity minus A's, in working order; the friction bound uses the lighter mass.
    EXPECT_NEAR(p.relativeVelocity.z, c.swapped ? 1.0f : -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.frictionBound, 2.0f * 1.0f * 1.0f);
  }
}

TEST(PairContactsTest, PairsWithoutContactsAreLeftAlone) {
  test::WorldFixture f;
  zyn::PhysicsShape* a = SphereOn(f.world, BodyOfMass(f.world, 1.0f), 1.0f, V(0, 0, 0));
  // This shape has no body, so a pair with contacts would be swapped; shapeA staying the same
  // shows that a count of 0 skips the pair.
  zyn::PhysicsShape* b = SphereOn(f.world, nullptr, 1.0f, V(5, 0, 0));
  zyn::CollisionPair pair = MakePair(a, b);
  ASSERT_EQ(pair.count, 0);
  zyn::FinishPairContacts(&pair, 1, kParams);
  EXPECT_EQ(pair.shapeA, a);
}

// The points lie in the plane z = 0 with the cluster's normal, so x and y alone decide which are
// extreme. The 10 is the friction bound that the choice later divides.
zyn::ContactPoint Contact(float x, float y, float separation) {
  zyn::ContactPoint p = test::Point(V(x, y, 0), separation, 10.0f);
  p.normal = V(0, 0, 1);
  return p;
}

// Members are indices into the contact array passed beside the cluster, here simply 0 to count -
// 1. The count must fit the members array, as nothing checks it.
zyn::ContactCluster ClusterOf(uint32_t count) {
  zyn::ContactCluster cluster{};
  cluster.normal = V(0, 0, 1);
  cluster.count = count;
  for (uint32_t i = 0; i < count; ++i) cluster.members[i] = static_cast<uint8_t>(i);
  return cluster;
}

TEST(StaticContactChoiceTest, EightPointsOfABoxGiveAtMostFiveExtremesAndTheDeepest) {
  // A box face's corners and edge midpoints, the deepest one in the middle of an edge.
  const zyn::ContactPoint contacts[] = {Contact(-1, -1, -0.1f), Contact(0, -1, -0.1f), Contact(1, -1, -0.1f),
                                        Contact(1, 0, -0.1f),   Contact(1, 1, -0.1f),  Contact(0, 1, -0.3f),
                                        Contact(-1, 1, -0.1f),  Contact(-1, 0, -0.1f)};
  zyn::ContactPoint chosen[zyn::kMaxClusteredContacts];
  const uint32_t n = zyn::ChooseClusterContacts(chosen, contacts, ClusterOf(8));
  ASSERT_GE(n, 3u);
  ASSERT_LE(n, zyn::kMostChosenContacts);
  bool deepest = false;
  int order = -1;
  for (uint32_t i = 0; i < n; ++i) {
    // The bound is divided among the chosen points, so their sum stays 10 however many are kept;
    // five points get 2 each.
    EXPECT_FLOAT_EQ(chosen[i].frictionBound, 10.0f / static_cast<float>(n));
    deepest = deepest || chosen[i].separation == -0.3f;
    // Kept in the order produced.
    int index = -1;
    for (int k = 0; k < 8; ++k) {
      if (contacts[k].position.x == chosen[i].position.x && contacts[k].position.y == chosen[i].position.y) index = k;
    }
    // Chosen points are copies, so they are traced back by position, which is unique here. A point
    // that matches none leaves index at -1 and fails this check too.
    EXPECT_GT(index, order);
    order = index;
  }
  EXPECT_TRUE(deepest);
}

TEST(StaticContactChoiceTest, SmallClustersAreTakenWholeAndTiesGoToTheEarliest) {
  const zyn::ContactPoint few[] = {Contact(0, 0, 0), Contact(1, 0, 0), Contact(2, 0, 0), Contact(3, 0, 0)};
  zyn::ContactPoint chosen[zyn::kMaxClusteredContacts];
  // Four points need no choice: all come back, each with 10 / 4 = 2.5 of the friction bound.
  ASSERT_EQ(zyn::ChooseClusterContacts(chosen, few, ClusterOf(4)), 4u);
  EXPECT_FLOAT_EQ(chosen[3].frictionBound, 2.5f);
  // Six points on one spot: every projection ties, and so does the depth: only the first is chosen.
  const zyn::ContactPoint same[] = {Contact(1, 1, -0.1f), Contact(1, 1, -0.1f), Contact(1, 1, -0.1f),
                                    Contact(1, 1, -0.1f), Contact(1, 1, -0.1f), Contact(1, 1, -0.1f)};
  ASSERT_EQ(zyn::ChooseClusterContacts(chosen, same, ClusterOf(6)), 1u);
  EXPECT_FLOAT_EQ(chosen[0].frictionBound, 10.0f);
}

}  // namespace
