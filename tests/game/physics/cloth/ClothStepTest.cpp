/*
 * Builds small cloth pieces from packed definitions and checks the solver on them one stage at a
 * time: integration, edge limits, wind, collider projection, collider velocity responses, and
 * lastly a whole sheet over many frames. Most tests start from a two-particle model whose results
 * can be worked out by hand, then change the live piece directly before making a single call. The
 * calls are Simulate, Substep, or a collide method on its own, so an expectation depends on that
 * stage alone. Definitions are shared and read only; each SteppablePiece holds its own particles,
 * edges and colliders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/physics/cloth/ClothPiece.h"
#include "tests/game/physics/cloth/ClothTestSupport.h"

namespace {

using test::SteppablePiece;

// Two particles: 0 at the origin, 1 at (x, 0, z); both free unless pinnedFirst; one edge.
packer::ClothModelSource Pair(float x, float z, float rest, bool pinnedFirst) {
  // The rest length is given apart from the coordinates, so the edge can start out of balance:
  // Pair(30, 0, 10, ...) is stretched to three times its rest length, and Pair(0, 0, 5, ...) is
  // fully collapsed.
  packer::ClothPieceSource piece;
  piece.levelCount = 2;
  piece.particles.resize(2);
  piece.particles[0].pinned = pinnedFirst ? 1 : 0;
  piece.particles[1].rest[0] = x;
  piece.particles[1].rest[2] = z;
  // Puts particle 1 on the second of the two levels, on which the inverse mass of 4/3 in the
  // particle wind test depends.
  piece.particles[1].level = 1;
  piece.particles[1].bone = 1;
  piece.edges = {{rest, 0, 1}};
  packer::ClothModelSource model;
  model.pieces = {piece};
  return model;
}

// With no gravity and no damping, any velocity seen after a step comes from the edges, wind or
// colliders that the test set up.
packer::ClothParamsSource Weightless() {
  packer::ClothParamsSource params;
  params.gravity = 0.0f;
  params.damping = 0.0f;
  return params;
}

// The pending time must be dropped even when no substep runs, while position and velocity stay as
// they were despite a step time of 1.
TEST(ClothStepTest, NoSubstepsOnlyClearsThePendingTime) {
  test::PlacedClothModel model{Pair(10, 0, 10, false)};
  SteppablePiece s(model.Piece(0), packer::ClothParamsSource{});
  s.piece.substepCount = 0;
  s.piece.pendingTime = 7;
  s.piece.stepTime = 1.0f;
  s.piece.Simulate();
  EXPECT_EQ(s.piece.pendingTime, 0u);
  EXPECT_EQ(s.piece.particles[1].position.x, 10.0f);
  EXPECT_EQ(s.piece.particles[1].velocity.z, 0.0f);
}

TEST(ClothStepTest, AFreeParticleFallsUnderDampedGravity) {
  test::PlacedClothModel model{Pair(10, 0, 10, true)};
  packer::ClothParamsSource params;
  params.damping = 0.5f;
  params.gravity = 9.0f;
  SteppablePiece s(model.Piece(0), params);
  // Without this the edge to the pinned particle could alter the fall, and the closed formula
  // below would no longer hold.
  s.piece.edges[0].restLength = s.piece.edges[0].minLength = -1.0f;  // edge limits off
  s.piece.particles[1].velocity = {0, 0, 2, 0};
  // For gravity 9 this comes to -3.1605, as 9 * 100 / 30 / 30 is 1.
  const float g = -9.0f * 100.0f * 3.1605f / 30.0f / 30.0f;
  EXPECT_FLOAT_EQ(s.piece.gravity, g);
  s.piece.Substep(0.5f);
  // Damping is a power of the step time, so half a step keeps 0.7071 of the velocity. The particle
  // ends with 1.4142 - 1.5803 = -0.166, and its position moves by that new velocity times 0.5,
  // about -0.083. Integrating the position before the velocity would give +1 instead.
  const float f = std::pow(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.z, f * 2.0f + g * 0.5f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].position.z, s.piece.particles[1].velocity.z * 0.5f);
  EXPECT_EQ(s.piece.particles[0].position.z, 0.0f) << "pinned";
  EXPECT_EQ(s.piece.particles[1].position.w, 0.0f) << "fourth lane kept";
}

// Both particles sit at the origin, so their difference gives no direction to normalise; the edge
// falls back to (0, 0, 1). A length of 0 against a rest length of 5 is compression, where the
// upper bound is open and the edge may only push.
TEST(ClothStepTest, AZeroLengthEdgeUsesTheUpAxis) {
  test::PlacedClothModel model{Pair(0, 0, 5, false)};
  SteppablePiece s(model.Piece(0), Weightless());
  s.piece.Substep(1.0f);
  EXPECT_EQ(s.piece.edges[0].direction.x, 0.0f);
  EXPECT_EQ(s.piece.edges[0].direction.z, 1.0f);
  EXPECT_EQ(s.piece.edges[0].upper, zyn::kClothUnbounded) << "in compression";
  EXPECT_GT(s.piece.particles[1].position.z, 0.0f) << "pushed apart along z";
  EXPECT_LT(s.piece.particles[0].position.z, 0.0f);
}

// The length equals the rest length, so both bounds become 0 and the 3.0 left from earlier is
// discarded rather than applied again. The seeded bias shows that an idle edge is skipped before
// that field is recomputed.
TEST(ClothStepTest, AnEdgeWithinItsTolerancesExertsNothingAndDropsItsAccumulatedValue) {
  test::PlacedClothModel model{Pair(10, 0, 10, false)};
  SteppablePiece s(model.Piece(0), Weightless());
  s.piece.edges[0].accumulated = 3.0f;
  s.piece.edges[0].direction = {1, 0, 0, 0};
  s.piece.edges[0].bias = 0.25f;
  s.piece.Substep(1.0f);
  EXPECT_EQ(s.piece.edges[0].accumulated, 0.0f);
  EXPECT_EQ(s.piece.edges[0].lower, 0.0f);
  EXPECT_EQ(s.piece.edges[0].upper, 0.0f);
  EXPECT_EQ(s.piece.edges[0].bias, 0.25f) << "direction and bias keep their old values";
}

// Stretch is the mirror case of compression: the lower bound is open and the accumulated value
// turns negative, drawing particle 0 towards +x and particle 1 towards -x. The edge returns to the
// end of its free stretch, (1 + stretchFree) * 10, not to the rest length of 10.
TEST(ClothStepTest, AStretchedEdgeIsPulledBackToItsLimit) {
  test::PlacedClothModel model{Pair(30, 0, 10, false)};
  SteppablePiece s(model.Piece(0), Weightless());
  s.piece.Substep(1.0f);
  const float limit = (1.0f + s.piece.stretchFree) * 10.0f;
  const float length = std::fabs(s.piece.particles[1].position.x - s.piece.particles[0].position.x);
  EXPECT_NEAR(length, limit, 1e-4f);
  EXPECT_EQ(s.piece.edges[0].lower, -zyn::kClothUnbounded);
  EXPECT_LT(s.piece.edges[0].accumulated, 0.0f);
  EXPECT_GT(s.piece.particles[0].velocity.x, 0.0f);
  EXPECT_LT(s.piece.particles[1].velocity.x, 0.0f);
}

// Only the part of the wind perpendicular to the edge counts. The edge lies along x, so wind (5,
// 0, 0) leaves nothing, while (0, 5, 0) acts in full. Two pieces are made from one definition so
// the second run starts from a state the first has not touched.
TEST(ClothStepTest, WindAlongAnEdgeExertsNoEdgeWind) {
  test::PlacedClothModel model{Pair(10, 0, 10, false)};
  packer::ClothParamsSource params = Weightless();
  params.edgeWind = true;
  SteppablePiece along(model.Piece(0), params);
  along.piece.wind = {5, 0, 0, 0};
  along.piece.Substep(1.0f);
  EXPECT_EQ(along.piece.particles[0].velocity.x, 0.0f);
  EXPECT_EQ(along.piece.particles[1].velocity.z, 0.0f);
  SteppablePiece across(model.Piece(0), params);
  across.piece.wind = {0, 5, 0, 0};
  across.piece.Substep(1.0f);
  EXPECT_GT(across.piece.particles[1].velocity.y, 0.0f) << "wind across the edge pushes both ends";
  EXPECT_GT(across.piece.particles[0].velocity.y, 0.0f);
}

TEST(ClothStepTest, ParticleWindPushesAlongTheNormalTurnedToFaceIt) {
  test::PlacedClothModel model{Pair(10, 0, 10, true)};
  SteppablePiece s(model.Piece(0), Weightless());
  // The normal points against the wind, so the solver has to flip it first. The wind's component
  // along the flipped normal is 4, giving (4 + 4) * 4/3, about 10.67.
  s.piece.particles[1].normal = {0, -1, 0, 0};
  s.piece.wind = {0, 4, 0, 0};
  s.piece.Substep(1.0f);
  // n turned to (0, 1, 0): (1 x wind + 4 x n) x w / s x dt, w = 4/3 on the second of two levels.
  EXPECT_FLOAT_EQ(s.piece.particles[1].inverseMass, 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.y, 8.0f * 4.0f / 3.0f);
}

// One row of the projection table. Spheres use a and radius, capsules add b as the other end, a
// plane uses the point a with the normal na, and two planes use both point and normal pairs.
struct ColliderCase {
  const char* name;
  uint8_t type;
  zyn::Vector3 a, na, b, nb;
  float radius;
  zyn::Vector3 particle;
  zyn::Vector3 expected;  // after CollidePositions
};

// A particle is moved to the closest surface point along the shortest way out. In the two-plane
// row with (-1, 0, -3) the depths are 3 and 1, so it leaves through the second plane to x = 0.
// Being in front of either plane counts as outside, and a particle at a sphere's centre stays put
// because no direction is defined.
TEST(ClothStepTest, CollidersProjectFreeParticlesOut) {
  const ColliderCase cases[] = {
      {"inside a sphere", zyn::kClothSphere, {0, 0, 0, 0}, {}, {}, {}, 5, {3, 0, 0, 0}, {5, 0, 0, 0}},
      {"at a sphere's centre", zyn::kClothSphere, {1, 1, 0, 0}, {}, {}, {}, 5, {1, 1, 0, 0}, {1, 1, 0, 0}},
      {"beside a capsule", zyn::kClothCapsule, {0, 0, 0, 0}, {}, {0, 0, 10, 0}, {}, 2, {1, 0, 4, 0}, {2, 0, 4, 0}},
      {"beyond a capsule's end", zyn::kClothCapsule, {0, 0, 0, 0}, {}, {0, 0, 10, 0}, {}, 2, {0, 0, 11, 0}, {0, 0, 12, 0}},
      {"capsule of coincident ends: a sphere at the end", zyn::kClothCapsule, {0, 0, 5, 0}, {}, {0, 0, 5, 0}, {}, 2,
       {0, 1, 5, 0}, {0, 2, 5, 0}},
      {"below a plane", zyn::kClothPlane, {0, 0, 0, 0}, {0, 0, 1, 0}, {}, {}, 0, {4, 4, -3, 0}, {4, 4, 0, 0}},
      {"inside two planes: out through the nearer", zyn::kClothTwoPlanes, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0},
       {1, 0, 0, 0}, 0, {-1, 0, -3, 0}, {0, 0, -3, 0}},
      {"inside two planes: nearer the first", zyn::kClothTwoPlanes, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0},
       {1, 0, 0, 0}, 0, {-3, 0, -1, 0}, {-3, 0, 0, 0}},
      {"above one of two planes", zyn::kClothTwoPlanes, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, 0,
       {-3, 0, 1, 0}, {-3, 0, 1, 0}},
  };
  test::PlacedClothModel model{Pair(10, 0, 10, true)};
  for (const ColliderCase& c : cases) {
    SteppablePiece s(model.Piece(0), Weightless());
    // Must come before the reference is taken, since it frees the old collider array and allocates
    // a new one.
    s.SetColliders(1);
    zyn::ClothCollider& collider = s.piece.colliders[0];
    collider.type = c.type;
    collider.a = c.a;
    collider.na = c.na;
    collider.b = c.b;
    collider.nb = c.nb;
    collider.radius = c.radius;
    s.piece.particles[1].pinned = 0;
    s.piece.particles[1].position = c.particle;
    s.piece.CollidePositions();
    const zyn::Vector3& p = s.piece.particles[1].position;
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.name;
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.name;
  }
}

// These calls change velocity and not position, so the particle stays at x = 10 and the collider
// is moved instead. Velocity carries over between the sphere calls, so the last one must leave the
// earlier 4.0 unchanged.
TEST(ClothStepTest, VelocityResponsesPushOutAndIgnoreTheCentre) {
  test::PlacedClothModel model{Pair(10, 0, 10, true)};
  SteppablePiece s(model.Piece(0), Weightless());
  s.SetColliders(1);
  zyn::ClothCollider& sphere = s.piece.colliders[0];
  sphere.type = zyn::kClothSphere;
  sphere.radius = 5.0f;
  sphere.a = {10, 0, 0, 0};
  s.piece.particles[1].pinned = 0;
  s.piece.CollideParticlesVelocity(sphere, 2.0f);
  EXPECT_EQ(s.piece.particles[1].velocity.x, 0.0f) << "at the centre: left alone";
  // Now 3 from the centre and 2 deep, so the response is 2 * 2 = 4 along +x, away from the sphere.
  sphere.a = {7, 0, 0, 0};
  s.piece.CollideParticlesVelocity(sphere, 2.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.x, 2.0f * (5.0f - 3.0f));
  sphere.a = {3, 0, 0, 0};  // 7 away: just outside the reach of r + 2
  s.piece.CollideParticlesVelocity(sphere, 2.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.x, 4.0f);

  zyn::ClothCollider capsule{};
  capsule.type = zyn::kClothCapsule;
  // Both the axis length and the distance to the particle are zero here, the two places where a
  // division could yield NaN.
  capsule.a = capsule.b = {10, 0, 0, 0};
  capsule.radius = 1.0f;
  s.piece.particles[1].velocity = {0, 0, 0, 0};
  s.piece.CollideParticlesVelocity(capsule, 2.0f);
  EXPECT_EQ(s.piece.particles[1].velocity.x, 0.0f) << "coincident ends: a sphere at the end, no division";
  EXPECT_TRUE(s.piece.particles[1].velocity.IsFinite());

  zyn::ClothCollider plane{};
  plane.type = zyn::kClothPlane;
  // The particle at z = 0 is 1 below the plane. Depth times the factor gives 2, and the plane's
  // own speed adds 0.5.
  plane.a = {0, 0, 1, 0};
  plane.na = {0, 0, 1, 0};
  plane.speedA = 0.5f;
  s.piece.CollideParticlesVelocity(plane, 2.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.z, 1.0f * 2.0f + 0.5f);
}

// Neither end is within the sphere's radius of 2; only the middle of the edge is. The nearest edge
// point (5, 0, 0) is 1 from the centre, so the depth is 1 and both ends get +1 along z.
TEST(ClothStepTest, EdgeModeMovesBothEndsOfAnEdgeCrossingASphere) {
  test::PlacedClothModel model{Pair(10, 0, 10, false)};
  SteppablePiece s(model.Piece(0), Weightless());
  s.SetColliders(1);
  zyn::ClothCollider& sphere = s.piece.colliders[0];
  sphere.type = zyn::kClothSphere;
  sphere.mode = zyn::kClothCollideEdges;
  sphere.radius = 2.0f;
  sphere.a = {5, 0, -1, 0};
  s.piece.CollideEdgesVelocity(sphere, 1.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[0].velocity.z, 1.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.z, 1.0f);
  // The copy keeps the radius and edge mode. The capsule's axis crosses beneath the edge at the
  // same point, so the nearest distance and the expected result match the sphere's.
  zyn::ClothCollider capsule = sphere;
  capsule.type = zyn::kClothCapsule;
  capsule.a = {5, -5, -1, 0};
  capsule.b = {5, 5, -1, 0};
  s.piece.particles[0].velocity = s.piece.particles[1].velocity = {0, 0, 0, 0};
  s.piece.CollideEdgesVelocity(capsule, 1.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[0].velocity.z, 1.0f);
  EXPECT_FLOAT_EQ(s.piece.particles[1].velocity.z, 1.0f);
}

// Runs the stages together until the motion dies out. Each edge may exceed its own tolerance by
// 0.05, as an iterative solver does not meet every limit exactly. Particle 19 is in the last of
// five rows, four edges of length 10 below the pinned one, and the 4.5 margin leaves room for
// stretch.
TEST(ClothStepTest, AHangingSheetSettlesBelowItsPinnedRowWithinItsLimits) {
  test::PlacedClothModel model{packer::ClothModelSource{{packer::ClothGridPiece(4, 5, 10.0f, 1)}}};
  packer::ClothParamsSource params;
  params.velocityIterations = 8;
  params.positionIterations = 4;
  SteppablePiece s(model.Piece(0), params);
  s.piece.particles[6].velocity = {3, 4, 0, 0};  // a kick
  s.piece.stepTime = 1.0f;
  for (int frame = 0; frame < 300; ++frame) s.piece.Simulate();
  for (uint32_t e = 0; e < s.piece.edgeCount; ++e) {
    const zyn::ClothEdgeDef& def = s.piece.edgeDefs[e];
    const zyn::Vector3& a = s.piece.particles[def.a].position;
    const zyn::Vector3& b = s.piece.particles[def.b].position;
    const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    EXPECT_LE(length, (1.0f + s.piece.Tolerance(def)) * 10.0f + 0.05f) << "edge " << e;
  }
  EXPECT_NEAR(s.piece.particles[19].position.z, -40.0f, 4.5f) << "the last row hangs about four edges down";
  EXPECT_NEAR(s.piece.particles[19].velocity.z, 0.0f, 0.05f) << "at rest";
  EXPECT_EQ(s.piece.particles[0].position.z, 0.0f) << "pinned";
}

}  // namespace
