// Shapes under a water plane: submerged volumes and centroids against exact formulas and a
// brute-force count, and the forces that push their bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Buoyancy.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

constexpr float kPi = 3.14159265f;
const zyn::Vector3 kUp = V(0, 0, 1);

zyn::CollisionGeomEntry At(const zyn::Vector3& centre) {
  zyn::CollisionGeomEntry entry{};
  entry.position = centre;
  entry.orientation = zyn::phys::Identity();
  return entry;
}

void ExpectNear(const zyn::Vector3& a, const zyn::Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(BuoyancyTest, TetrahedraAccumulateSixTimesTheirSignedVolume) {
  zyn::Vector3 sum = V(0, 0, 0);
  EXPECT_FLOAT_EQ(zyn::AccumulateTetrahedron(&sum, V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)), 1.0f);
  ExpectNear(sum, V(1, 1, 1), 1e-6f);
  EXPECT_FLOAT_EQ(zyn::AccumulateTetrahedron(&sum, V(0, 0, 0), V(0, 1, 0), V(1, 0, 0), V(0, 0, 1)), -1.0f);
  ExpectNear(sum, V(0, 0, 0), 1e-6f);
  // The corner (0, 0, 0) under water (-1), the others 1 above: the tip of the triangle.
  zyn::Vector3 clipped = V(0, 0, 0);
  const float tip = zyn::AccumulateClippedTriangle(&clipped, V(0, 0, -1), V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), -1, 1, 1);
  EXPECT_NEAR(tip, zyn::AccumulateTetrahedron(&sum, V(0, 0, -1), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), 1e-6f);
}

TEST(BuoyancyTest, ASphereOnTheSurfaceIsHalfUnderWith3EighthsOfItsRadiusBelow) {
  zyn::Vector3 c;
  const zyn::CollisionGeomEntry entry = At(V(4, 5, 6));
  EXPECT_NEAR(zyn::SubmergedVolumeSphere(&c, entry, 1.0f, kUp, 6.0f), 2.0f / 3.0f * kPi, 1e-5f);
  ExpectNear(c, V(4, 5, 5.625f), 1e-5f);
  EXPECT_EQ(zyn::SubmergedVolumeSphere(&c, entry, 1.0f, kUp, 5.0f), 0.0f);  // wholly above
  ExpectNear(c, V(0, 0, 0), 0);
  EXPECT_NEAR(zyn::SubmergedVolumeSphere(&c, entry, 1.0f, kUp, 7.5f), 4.18879f, 1e-5f);
  ExpectNear(c, V(4, 5, 6), 0);
}

/// The box's volume under the plane and its centroid by counting a fine grid of its points.
float CountedVolume(zyn::Vector3* centroid, const zyn::Vector3& p, const zyn::Quaternion& q, const zyn::Vector3& sizes,
                    const zyn::Vector3& n, float o) {
  constexpr int kSteps = 60;
  double volume = 0, cx = 0, cy = 0, cz = 0;
  const double cell = static_cast<double>(sizes.x) * sizes.y * sizes.z / (kSteps * kSteps * kSteps);
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      for (int k = 0; k < kSteps; ++k) {
        const zyn::Vector3 local = V(sizes.x * ((i + 0.5f) / kSteps - 0.5f), sizes.y * ((j + 0.5f) / kSteps - 0.5f),
                                     sizes.z * ((k + 0.5f) / kSteps - 0.5f));
        const zyn::Vector3 w = zyn::phys::Add(p, zyn::QuaternionRotate(q, local));
        if (w.x * n.x + w.y * n.y + w.z * n.z - o >= 0) continue;
        volume += cell;
        cx += w.x * cell;
        cy += w.y * cell;
        cz += w.z * cell;
      }
    }
  }
  if (volume > 0) *centroid = V(static_cast<float>(cx / volume), static_cast<float>(cy / volume), static_cast<float>(cz / volume));
  return static_cast<float>(volume);
}

TEST(BuoyancyTest, BoxVolumesAndCentroidsMatchACountOverTheBox) {
  struct Case {
    zyn::Quaternion turn;
    zyn::Vector3 normal;
    float offset;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {zyn::phys::Identity(), kUp, 0.5f},                  // a third under
      {zyn::phys::Identity(), kUp, 3.0f},                  // wholly under
      {{h, 0, 0, h}, kUp, 0.0f},                           // a quarter turn about x
      {{0.2f, 0.3f, 0.1f, 0.927362f}, kUp, 0.3f},          // tilted
      {{0.2f, 0.3f, 0.1f, 0.927362f}, V(0.6f, 0, 0.8f), -0.2f},  // tilted, and a slanted surface
  };
  const zyn::Vector3 sizes = V(2, 3, 1.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    zyn::CollisionGeomEntry entry = At(V(0.25f, -0.5f, 0.5f));
    zyn::Vector3 centroid;
    const float volume = zyn::SubmergedVolumeBox(&centroid, entry, c.turn, sizes, c.normal, c.offset);
    zyn::Vector3 counted{};
    const float expected = CountedVolume(&counted, entry.position, c.turn, sizes, c.normal, c.offset);
    EXPECT_NEAR(volume, expected, 0.02f * expected + 1e-3f);
    ExpectNear(centroid, counted, 0.02f);
  }
}

TEST(BuoyancyTest, ABoxWhoseLowestCornerIsLessThanTheWetDepthUnderFloatsNot) {
  zyn::Vector3 c;
  const zyn::CollisionGeomEntry entry = At(V(0, 0, 1.2f));  // a unit-half box: bottom at 0.2
  EXPECT_EQ(zyn::SubmergedVolumeBox(&c, entry, zyn::phys::Identity(), V(2, 2, 2), kUp, 0.4f), 0.0f);
  ExpectNear(c, V(0, 0, 0), 0);
  EXPECT_NEAR(zyn::SubmergedVolumeBox(&c, entry, zyn::phys::Identity(), V(2, 2, 2), kUp, 0.5f), 1.2f, 1e-5f);
  ExpectNear(c, V(0, 0, 0.35f), 1e-5f);
}

TEST(BuoyancyTest, CapsuleEndsCountByTheirOwnCaps) {
  zyn::Vector3 c;
  // Length 4, radius 1, centre at z 1.5: the top end wholly above, the bottom one 1.5 deep.
  const zyn::CollisionGeomEntry entry = At(V(0, 0, 1.5f));
  const float cap = kPi * 1.5f * 1.5f * (3.0f - 1.5f) / 3.0f;
  EXPECT_NEAR(zyn::SubmergedVolumeCapsule(&c, entry, zyn::phys::Identity(), 4, 1, kUp, 0), cap, 1e-5f);
  zyn::Vector3 sphereCentroid;
  zyn::SubmergedVolumeSphere(&sphereCentroid, At(V(0, 0, -0.5f)), 1, kUp, 0);
  ExpectNear(c, sphereCentroid, 1e-5f);
  // Lying in a slanted surface: both ends half under, the centroid between the two.
  const zyn::Vector3 slant = V(0, 0.6f, 0.8f);
  EXPECT_NEAR(zyn::SubmergedVolumeCapsule(&c, At(V(0, 0, 0)), zyn::phys::Identity(), 0, 1, slant, 0),
              4.0f / 3.0f * kPi, 1e-5f);
  ExpectNear(c, zyn::phys::Scale(slant, -0.375f), 1e-5f);
  // Wholly under, wholly above.
  EXPECT_NEAR(zyn::SubmergedVolumeCapsule(&c, entry, zyn::phys::Identity(), 4, 1, kUp, 10), 2 * 4.18879f, 1e-4f);
  ExpectNear(c, entry.position, 0);
  EXPECT_EQ(zyn::SubmergedVolumeCapsule(&c, entry, zyn::phys::Identity(), 4, 1, kUp, -10), 0.0f);
}

TEST(BuoyancyTest, AHalfSubmergedSpherePushesItsBodyUpThroughTheCentroid) {
  test::WorldFixture f;
  f.world.gravityMagnitude = 3.0f;
  zyn::PhysicsBody* body = f.world.AllocBody();
  zyn::MassProperties mp;
  mp.SetSphere(2.0f, 1.0f);
  body->SetMassProperties(mp);
  body->SetPosition(V(0, 0, 0));
  zyn::PhysicsShape* sphere = f.world.AllocShape();
  sphere->SetSphere(1.0f, V(0, 0, 0));
  body->AttachShape(sphere);
  body->SetLinearVelocity(V(0, 0, -1));
  body->SetAngularVelocity(V(0, 0, 2));
  const float half = 2.0f / 3.0f * kPi;
  const float share = half * 2.0f / sphere->collisionEntry->volume;  // half the volume, all the mass
  sphere->ApplyBuoyancy(kUp, 0.0f, 0.5f, V(1, 0, 0), 0.25f, 0.1f);
  ExpectNear(body->userForce, V(share * 0.25f, 0, half * 0.5f * 3.0f + share * 0.25f), 1e-4f);
  // Drag towards the water's velocity at the centroid (0, 0, -0.375) below the centre.
  EXPECT_NEAR(body->userTorque.y, -0.375f * share * 0.25f, 1e-4f);
  EXPECT_NEAR(body->userTorque.z, 2.0f * -0.1f * share * 1.0f, 1e-4f);

  // A second shape on the body takes each shape's share from half the mass.
  body->userForce = body->userTorque = V(0, 0, 0);
  body->SetLinearVelocity(V(0, 0, 0));
  body->SetAngularVelocity(V(0, 0, 0));
  zyn::PhysicsShape* other = f.world.AllocShape();
  other->SetSphere(1.0f, V(0, 0, 5));
  body->AttachShape(other);
  sphere->ApplyBuoyancy(kUp, 0.0f, 0.0f, V(1, 0, 0), 1.0f, 0.0f);
  EXPECT_NEAR(body->userForce.x, share / 2.0f, 1e-4f);

  // A sleeping body takes no force; a body-less shape does nothing.
  body->userForce = V(0, 0, 0);
  body->Sleep();
  sphere->ApplyBuoyancy(kUp, 0.0f, 0.5f, V(1, 0, 0), 0.25f, 0.1f);
  ExpectNear(body->userForce, V(0, 0, 0), 0);
  zyn::PhysicsShape* loose = f.world.AllocShape();
  loose->SetSphere(1.0f, V(0, 0, 0));
  loose->ApplyBuoyancy(kUp, 0.0f, 0.5f, V(1, 0, 0), 0.25f, 0.1f);
}

}  // namespace
