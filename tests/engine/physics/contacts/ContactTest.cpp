/*
 * Checks how a contact manifold turns touching points into solver rows, and how solved forces
 * carry over to the next step. The manifold tests call Set directly on one box, usually against
 * the static world (a null first body), then read its fields or have BuildRows fill small local
 * arrays. The cache tests run whole steps instead, with a small scene object adding one contact
 * per step. Within a test the same manifold is Set again and again, so each Set has to replace
 * what the one before it left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

// The world comes from the WorldFixture base, which is constructed before the members, so b and m
// can already allocate from it in their initialisers. Each test gets a fresh fixture, so
// velocities and forces do not leak from one test into the next.
struct ManifoldFixture : ::testing::Test, test::WorldFixture {
  zyn::PhysicsBody* b = test::MakeBox(world, 2.0f, V(1, 1, 1), V(0, 0, 0.5f));
  zyn::ContactManifold* m = world.AllocContact();
  zyn::PhysicsStepParams params{};

  ManifoldFixture() {
    params.gravity = V(0, 0, -3);
    params.contactSlop = 1.0f;
    params.bounceThreshold = 0.1f;
  }
};

// A point gives one normal row. Static friction adds two rows for the whole manifold, not per
// point: two points with friction make 2 + 2 = 5 - 1 + 1 rows only once the third friction row is
// counted. While sliding, a single point adds nothing and four points add one row, giving 5.
TEST_F(ManifoldFixture, RowCountsFollowPointsAndFriction) {
  struct Case {
    uint32_t points;
    float frictionBound;
    float slide;
    uint32_t rows;
  };
  const Case cases[] = {
      {1, 0.0f, 0.0f, 1}, {3, 0.0f, 0.0f, 3}, {1, 1.0f, 0.0f, 3},
      {2, 1.0f, 0.0f, 5}, {1, 1.0f, 2.0f, 1}, {4, 1.0f, 2.0f, 5},
  };
  for (const Case& c : cases) {
    zyn::ContactPoint points[4];
    for (uint32_t k = 0; k < 4; ++k) {
      points[k] = test::Point(V(static_cast<float>(k) * 0.1f, 0, 0), 0.0f, c.frictionBound);
      points[k].relativeVelocity = V(c.slide, 0, 0);
    }
    // The body must move as fast as the point claims: sliding is judged from the body's velocity,
    // so setting relativeVelocity alone would leave the slide cases static.
    b->linearVelocity = V(c.slide, 0, 0);
    m->Set(nullptr, b, points, c.points, V(0, 0, 1), 1.0f, 0.0f);
    EXPECT_EQ(m->rowCount, c.rows) << c.points << " points, slide " << c.slide;
  }
}

// The last argument of Set is the time step. With 0 the stopping limit is left out, which is why
// resting points still get the full bound of 4 in the first call.
TEST_F(ManifoldFixture, FrictionBoundFromWarmStartsAndTheStoppingLimit) {
  zyn::ContactPoint p[2] = {test::Point(V(-1, 0, 0), 0.0f, 2.0f), test::Point(V(1, 0, 0), 0.0f, 2.0f)};
  m->Set(nullptr, b, p, 2, V(0, 0, 1), 0.5f, 0.0f);
  EXPECT_FLOAT_EQ(m->frictionBound, 4.0f);  // no warm starts: the summed bounds
  p[0].warmStart = p[1].warmStart = V(0, 0, 3);
  m->Set(nullptr, b, p, 2, V(0, 0, 1), 0.5f, 0.0f);
  // Each point's warm start of 3 along the normal sums to 6, and the coefficient of 0.5 makes 3,
  // well below the other limit of 16.
  EXPECT_FLOAT_EQ(m->frictionBound, 3.0f);  // min(4 x 4, 0.5 x 6)
  // Against the static world with dt: never more than stops the fastest point.
  p[0].warmStart = p[1].warmStart = V(0, 0, 0);
  p[0].relativeVelocity = V(0.1f, 0, 0);
  m->Set(nullptr, b, p, 2, V(0, 0, 1), 0.5f, 1.0f);
  // Stopping a mass of 2 that slides at 0.1 within a step of 1 takes a force of 0.2, far less than
  // the summed bound of 4.
  EXPECT_NEAR(m->frictionBound, 0.1f * 2.0f, 1e-5f);
  p[0].relativeVelocity = V(0, 0, 0);
  m->Set(nullptr, b, p, 2, V(0, 0, 1), 0.5f, 1.0f);
  EXPECT_EQ(m->frictionBound, 0.0f);
  // A bound of zero drops the friction rows altogether, leaving one row for each of the two
  // points.
  EXPECT_EQ(m->rowCount, 2);
}

// The limit itself still counts as static. Only the body's velocity changes between the two calls,
// and the force is read straight after Set, without a step.
TEST_F(ManifoldFixture, SlideSpeedOfExactlyPointSixIsStatic) {
  zyn::ContactPoint p = test::Point(V(0, 0, 0), 0.0f, 1.0f);
  b->linearVelocity = V(0.6f, 0, 0);
  m->Set(nullptr, b, &p, 1, V(0, 0, 1), 1.0f, 0.0f);
  EXPECT_EQ(m->flags & zyn::ContactManifold::kSliding, 0);
  b->linearVelocity = V(0.7f, 0, 0);
  m->Set(nullptr, b, &p, 1, V(0, 0, 1), 1.0f, 0.0f);
  EXPECT_NE(m->flags & zyn::ContactManifold::kSliding, 0);
  EXPECT_LT(b->forceSum.x, 0.0f);  // sliding friction acts at once as a force
}

TEST_F(ManifoldFixture, PointRowsKeepTheSlopAndBounceOnlyPastTheThreshold) {
  zyn::ContactPoint p[2] = {test::Point(V(0, 0, 0), -0.5f), test::Point(V(1, 0, 0), -1.5f)};
  p[0].restitution = 0.5f;
  p[0].relativeVelocity = V(0, 0, -0.1f);
  p[1].relativeVelocity = V(0, 0, -2.0f);
  m->Set(nullptr, b, p, 2, V(0, 0, 1), 1.0f, 0.0f);
  // Two entries suffice because these points carry no friction; a friction bound would add rows
  // and need longer arrays.
  zyn::RowJacobian jac[2] = {};
  float err[2], target[2], lo[2], hi[2];
  zyn::ConstraintRows rows{jac, err, target, lo, hi};
  m->BuildRows(rows, 0, params);
  EXPECT_EQ(err[0], 0.0f);
  // Depth 1.5 less the slop of 1 leaves an error of -0.5, while the first point, 0.5 deep, lies
  // within the slop and gets none.
  EXPECT_FLOAT_EQ(err[1], -0.5f);
  EXPECT_EQ(target[0], 0.0f);  // approach speed equal to the threshold: no bounce
  // This point closes at 2, past the threshold of 0.1, so it is sent back at half that speed.
  EXPECT_FLOAT_EQ(target[1], 1.0f);
  EXPECT_EQ(lo[0], 0.0f);
  EXPECT_EQ(hi[0], zyn::phys::kUnbounded);
}

TEST_F(ManifoldFixture, APointNotYetTouchingMayCloseItsGapWithinTheStepAndDoesNotBounce) {
  // A raised corner 0.2 above the face, approaching fast enough to bounce were it touching.
  zyn::ContactPoint p = test::Point(V(0, 0, 0), 0.2f);
  p.restitution = 0.5f;
  p.relativeVelocity = V(0, 0, -2.0f);
  m->Set(nullptr, b, &p, 1, V(0, 0, 1), 1.0f, 0.0f);
  zyn::RowJacobian jac[1] = {};
  float err[1], target[1], lo[1], hi[1];
  zyn::ConstraintRows rows{jac, err, target, lo, hi};
  for (const float dt : {0.5f, 1.0f}) {
    params.dt = dt;
    m->BuildRows(rows, 0, params);
    EXPECT_EQ(err[0], 0.0f) << dt;
    // The target is the speed that uses up the gap in exactly one step: -0.4 for a step of 0.5 and
    // -0.2 for a step of 1. A bounce would have given a positive 1 instead.
    EXPECT_FLOAT_EQ(target[0], -0.2f / dt) << dt;
    EXPECT_EQ(lo[0], 0.0f) << dt;
  }
}

// The body with the higher wake level is left out of the solve: its Jacobian stays zero, so it
// acts as if immovable. The force on the light body therefore needs a finite upper limit, here 50
// x 3 x 2 = 300, where an ordinary point row is unbounded.
TEST_F(ManifoldFixture, ALightBodyUnderAHeavierWakeLevelGetsACappedNormalForce) {
  zyn::PhysicsBody* heavy = test::MakeBox(world, 50.0f, V(1, 1, 1), V(0, 0, 1.5f));
  heavy->wakeLevel = 2;
  zyn::ContactPoint p = test::Point(V(0, 0, 1), 0.0f);
  m->Set(heavy, b, &p, 1, V(0, 0, -1), 1.0f, 0.0f);
  EXPECT_FALSE(m->BodyATakesPart());
  zyn::RowJacobian jac[1] = {};
  float err[1], target[1], lo[1], hi[1];
  zyn::ConstraintRows rows{jac, err, target, lo, hi};
  m->BuildRows(rows, 0, params);
  EXPECT_FLOAT_EQ(hi[0], 50.0f * 3.0f * 2.0f);
  EXPECT_EQ(jac[0].linearA.z, 0.0f);
}

TEST(ContactCache, MatchingPointsWarmStartAndFarOnesStartCold) {
  test::WorldFixture f;
  f.world.cacheMatchDistance = 10.0f;
  zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0.5f));
  zyn::PhysicsShape* ground = f.world.AllocShape();
  struct Scene {
    zyn::PhysicsBody* box;
    zyn::PhysicsShape* ground;
    zyn::Vector3 at;
    // Mutable because AddContacts is const, yet the test needs to see which warm start the lookup
    // returned.
    mutable zyn::Vector3 warm;
    void AddContacts(zyn::PhysicsWorld& world) const {
      zyn::ContactPoint p = test::Point(at, 0.0f);
      p.shape1 = ground;
      p.shape2 = box->shapes;
      // The lookup has to follow the shape assignments, which identify the pair, and precede Set,
      // which reads the warm start from the point.
      world.FindCachedContacts(&p, 1);
      warm = p.warmStart;
      world.AllocContact()->Set(nullptr, box, &p, 1, V(0, 0, 1), 1.0f, 1.0f);
    }
  } scene{box, ground, V(0, 0, 0), V(0, 0, 0)};
  test::StepWith(f.world, scene, 1.0f);
  EXPECT_EQ(scene.warm.z, 0.0f);
  test::StepWith(f.world, scene, 1.0f);
  EXPECT_GT(scene.warm.z, 0.0f);  // the gravity the point held last step
  // The gap equals cacheMatchDistance exactly, so a match needs a distance strictly below it.
  scene.at = V(10, 0, 0);          // 10 away: no match
  test::StepWith(f.world, scene, 1.0f);
  EXPECT_EQ(scene.warm.z, 0.0f);
}

// The entry is read from the row of b, the shape that survives. Freeing a's shape must therefore
// also clear what other shapes' rows hold about it. A stamp equal to CacheFrame marks an entry as
// current.
TEST(ContactCache, FreeingAShapeForgetsItsPairs) {
  test::WorldFixture f;
  zyn::PhysicsBody* a = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 1));
  struct Scene {
    zyn::PhysicsBody *a, *b;
    void AddContacts(zyn::PhysicsWorld& world) const {
      zyn::ContactPoint p = test::Point(V(0, 0, 0.5f), 0.0f);
      p.shape1 = a->shapes;
      p.shape2 = b->shapes;
      world.AllocContact()->Set(a, b, &p, 1, V(0, 0, 1), 1.0f, 0.0f);
    }
  } scene{a, b};
  test::StepWith(f.world, scene, 1.0f);
  EXPECT_EQ(f.world.CacheRow(b->shapes)[0].stamp, f.world.CacheFrame());
  zyn::PhysicsShape* shapeOfA = a->shapes;
  f.world.FreeShape(shapeOfA);
  EXPECT_NE(f.world.CacheRow(b->shapes)[0].stamp, f.world.CacheFrame());
}

}  // namespace
