#include "engine/collision/geometry/CapsuleMeshTests.h"

#include "engine/collision/geometry/BoxTriangleTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/collision/geometry/PairTests.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/engine/collision/geometry/VectorChecks.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn {
namespace {

using test::ExpectNear;
using vec::Make;

constexpr Quaternion kLevel = {0, 0, 0, 1};
constexpr uint8_t kAllEdges = kEdgeAB | kEdgeBC | kEdgeCA;

TEST(CapsuleMeshTestsTest, CapsulesAgainstBoxes) {
  ContactHead c[4], sphere{};
  const Vector3 half = Make(2, 2, 1);
  const Quaternion turn = Quaternion::FromAxisAngle(Make(0, 0, 1), 0.3f);
  // Zero length: exactly the sphere at the first end point, normal turned to run from the box.
  const Vector3 end = Make(0.5f, 0.2f, 1.3f);
  ASSERT_EQ(CollideBoxCapsule(c, Make(0, 0, 0), turn, half, end, end, 0.5f), 1u);
  ASSERT_EQ(CollideSphereBox(&sphere, end, 0.5f, Make(0, 0, 0), turn, half), 1u);
  ExpectNear(c[0].normal, vec::Neg(sphere.normal), 1e-6f);
  ExpectNear(c[0].point, sphere.point, 1e-6f);
  EXPECT_EQ(c[0].separation, sphere.separation);
  // Lying flat on the top face: both end points, with the face normal.
  ASSERT_EQ(CollideBoxCapsule(c, Make(0, 0, 0), kLevel, half, Make(-1, 0, 1.4f), Make(1, 0, 1.4f), 0.5f), 2u);
  for (int i = 0; i < 2; ++i) {
    ExpectNear(c[i].normal, Make(0, 0, 1));
    EXPECT_NEAR(c[i].separation, -0.1f, 1e-5f);
    EXPECT_NEAR(c[i].point.z, 1.0f, 1e-6f);
  }
  // One end beyond the face slab: it is clipped to the slab, the other end still counts.
  EXPECT_EQ(CollideBoxCapsule(c, Make(0, 0, 0), kLevel, half, Make(1, 0, 1.4f), Make(4, 0, 3.0f), 0.5f), 1u);
  ExpectNear(c[0].normal, Make(0, 0, 1));
  // Apart.
  EXPECT_EQ(CollideBoxCapsule(c, Make(0, 0, 0), kLevel, half, Make(-1, 0, 1.6f), Make(1, 0, 1.6f), 0.5f), 0u);
}

TEST(CapsuleMeshTestsTest, CapsulesLyingAlongEachOtherTouchAtBothEndsOfTheStretchTheyShare) {
  ContactHead c[3]{};
  // Parallel, overlapping from x = 1 to 4: the closest points (the segment starts where the
  // parameter is clamped) and the far end of the shared stretch, on one normal.
  ASSERT_EQ(CollideCapsuleCapsule(c, 3, Make(0, 0, 0), Make(4, 0, 0), 0.5f, Make(1, 0.9f, 0), Make(5, 0.9f, 0), 0.5f),
            2u);
  for (const ContactHead& h : {c[0], c[1]}) {
    ExpectNear(h.normal, Make(0, 1, 0));
    EXPECT_NEAR(h.separation, -0.1f, 1e-5f);
    EXPECT_NEAR(h.point.y, 0.45f, 1e-4f);
  }
  EXPECT_NEAR(c[0].point.x, 1.0f, 1e-5f);
  EXPECT_NEAR(c[1].point.x, 4.0f, 1e-5f);
  // A capacity of one keeps the closest points alone.
  EXPECT_EQ(CollideCapsuleCapsule(c, 1, Make(0, 0, 0), Make(4, 0, 0), 0.5f, Make(1, 0.9f, 0), Make(5, 0.9f, 0), 0.5f),
            1u);
  EXPECT_NEAR(c[0].point.x, 1.0f, 1e-5f);
  // Apart.
  EXPECT_EQ(CollideCapsuleCapsule(c, 3, Make(0, 0, 0), Make(4, 0, 0), 0.5f, Make(1, 1.1f, 0), Make(5, 1.1f, 0), 0.5f),
            0u);
  // Tilted so that the far end lifts off: one contact, at the closest points.
  EXPECT_EQ(CollideCapsuleCapsule(c, 3, Make(0, 0, 0), Make(4, 0, 0), 0.5f, Make(1, 0.9f, 0), Make(5, 1.5f, 0), 0.5f),
            1u);
  EXPECT_NEAR(c[0].point.x, 1.0f, 1e-5f);
  // Crossing: the shared stretch is a point, so there is one contact.
  ASSERT_EQ(CollideCapsuleCapsule(c, 3, Make(-2, 0, 0), Make(2, 0, 0), 0.5f, Make(0, -2, 0.8f), Make(0, 2, 0.8f), 0.5f),
            1u);
  ExpectNear(c[0].normal, Make(0, 0, 1));
  EXPECT_NEAR(c[0].separation, -0.2f, 1e-5f);
  // Lying across at a wide angle: the stretch ends touch no more, or across another normal.
  EXPECT_EQ(CollideCapsuleCapsule(c, 3, Make(-2, 0, 0), Make(2, 0, 0), 0.5f, Make(-2, -2, 0.8f), Make(2, 2, 0.8f), 0.5f),
            1u);
  // A short capsule lying inside the stretch of a long one: the closest points and both of
  // its ends.
  ASSERT_EQ(CollideCapsuleCapsule(c, 3, Make(0, 0, 0), Make(10, 0, 0), 0.5f, Make(4, 0.05f, 0.9f),
                                  Make(6, -0.05f, 0.9f), 0.5f),
            3u);
  for (uint32_t i = 0; i < 3; ++i) ExpectNear(c[i].normal, c[0].normal);
  Vector3 p, q;
  EXPECT_FLOAT_EQ(SegmentClosestPoints(Make(0, 0, 0), Make(0, 0, 0), Make(3, 4, 0), Make(3, 4, 0), &p, &q), 25.0f);
}

/// A triangle in the plane z = 0 facing +z, its edge AB on x = 0 (shared with a neighbour).
Triangle Right() { return {Make(0, 1, 0), Make(0, -1, 0), Make(2, 0, 0)}; }

TEST(CapsuleMeshTestsTest, SpheresAndCapsulesAgainstTriangles) {
  ContactHead c[2];
  // Over the shared, inactive edge the contact comes from the face, with the face normal.
  ASSERT_EQ(CollideSphereTriangle(c, Make(0, 0, 0.3f), 0.5f, Right(), kEdgeBC | kEdgeCA), 1u);
  ExpectNear(c[0].normal, Make(0, 0, 1));
  EXPECT_NEAR(c[0].separation, -0.2f, 1e-4f);
  // Beside the triangle, off an inactive edge, no contact; an active edge gives its normal.
  EXPECT_EQ(CollideSphereTriangle(c, Make(-0.2f, 0, 0.2f), 0.5f, Right(), kEdgeBC | kEdgeCA), 0u);
  ASSERT_EQ(CollideSphereTriangle(c, Make(-0.2f, 0, 0.2f), 0.5f, Right(), kAllEdges), 1u);
  EXPECT_LT(c[0].normal.x, -0.5f);
  // Behind the face: nothing.
  EXPECT_EQ(CollideSphereTriangle(c, Make(0.5f, 0, -0.2f), 0.5f, Right(), kAllEdges), 0u);
  // A capsule lying over the face: both ends; behind it, nothing.
  ASSERT_EQ(CollideCapsuleTriangle(c, 2, Right(), Make(0.3f, -0.2f, 0.4f), Make(0.8f, 0.1f, 0.4f), 0.5f, kAllEdges),
            2u);
  for (int i = 0; i < 2; ++i) {
    ExpectNear(c[i].normal, Make(0, 0, 1));
    EXPECT_NEAR(c[i].separation, -0.1f, 1e-4f);
  }
  EXPECT_EQ(CollideCapsuleTriangle(c, 2, Right(), Make(0.3f, -0.2f, 0.4f), Make(0.8f, 0.1f, 0.4f), 0.5f, kAllEdges) ,
            2u);
  EXPECT_EQ(CollideCapsuleTriangle(c, 1, Right(), Make(0.3f, -0.2f, 0.4f), Make(0.8f, 0.1f, 0.4f), 0.5f, kAllEdges),
            1u);
  EXPECT_EQ(CollideCapsuleTriangle(c, 2, Right(), Make(0.3f, -0.2f, -0.4f), Make(0.8f, 0.1f, -0.4f), 0.5f, kAllEdges),
            0u);
  // Crossing an active edge from outside: the edge contact.
  ASSERT_EQ(CollideCapsuleTriangle(c, 2, Right(), Make(-1, -0.5f, 0.3f), Make(-1, 0.5f, 0.3f), 1.1f, kAllEdges), 1u);
  EXPECT_LT(c[0].normal.x, 0.0f);
}

TEST(CapsuleMeshTestsTest, MeshLoopsTakeEveryTriangleInChunks) {
  // 300 small triangles under one sphere: more than one chunk.
  packer::StaticMeshSource mesh;
  for (int i = 0; i < 300; ++i) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    const float x = -1.5f + 0.01f * i;
    mesh.vertices.push_back({x, -0.5f, 0});
    mesh.vertices.push_back({x + 0.01f, -0.5f, 0});
    mesh.vertices.push_back({x, 0.5f, 0});
    mesh.triangles.push_back({{first, first + 1, first + 2}, kAllEdges, 1});
  }
  const test::StaticItemFixture ground(mesh, Make(50, 0, 0));
  std::vector<ContactHead> contacts(400);
  const uint32_t n = CollideSphereMesh(contacts.data(), 400, Make(50, 0, 1.6f), 2.0f, ground.item, 0xff);
  // Each touching triangle once, beyond the first chunk of 128.
  uint32_t touching = 0;
  for (uint32_t i = 0; i < 300; ++i) {
    Vector3 corners[3];
    StaticCollisionItem::GetTriangle(ground.item, corners, i);
    ContactHead one;
    touching += CollideSphereTriangle(&one, Make(0, 0, 1.6f), 2.0f, {corners[0], corners[1], corners[2]}, kAllEdges);
  }
  EXPECT_GT(touching, kMeshChunk);
  EXPECT_EQ(n, touching);
  for (uint32_t i = 0; i < n; ++i) {
    EXPECT_LT(contacts[i].feature, 300u);
    EXPECT_GT(contacts[i].point.x, 48.0f);
  }
  EXPECT_EQ(CollideSphereMesh(contacts.data(), 200, Make(50, 0, 1.6f), 2.0f, ground.item, 0xff), 200u);
  EXPECT_EQ(CollideSphereMesh(contacts.data(), 400, Make(50, 0, 1.6f), 2.0f, ground.item, 0x2), 0u);
  EXPECT_GT(CollideCapsuleMesh(contacts.data(), 400, Make(49.9f, 0, 0.3f), Make(50.1f, 0, 0.3f), 0.5f, ground.item,
                               0xff),
            2u);
}

TEST(CapsuleMeshTestsTest, SweptSpheresAndTheClosestBoxPoint) {
  float t = 1.0f;
  Vector3 normal;
  // Falling onto the face from above.
  ASSERT_EQ(SweepSphereTriangle(&t, &normal, Make(0.5f, 0, 2), 0.5f, Make(0, 0, -4), Right()), kRayHit);
  EXPECT_NEAR(t, 0.375f, 1e-4f);
  ExpectNear(normal, Make(0, 0, 1));
  t = 1.0f;
  EXPECT_EQ(SweepSphereTriangle(&t, &normal, Make(5, 0, 2), 0.5f, Make(0, 0, -4), Right()), kRayMiss);
  t = 1.0f;
  EXPECT_EQ(SweepSphereTriangle(&t, &normal, Make(0.5f, 0, 2), 0.5f, Vector3{}, Right()), kRayMiss);
  t = 1.0f;
  ASSERT_EQ(SweepSphereBox(&t, &normal, Make(0, 0, 5), 1.0f, Make(0, 0, -10), Make(0, 0, 0), kLevel,
                           Make(1, 1, 1)),
            kRayHit);
  EXPECT_NEAR(t, 0.3f, 1e-4f);
  ExpectNear(normal, Make(0, 0, 1));
  Vector3 point;
  EXPECT_FLOAT_EQ(SphereBoxClosestPoint(&point, &normal, Make(3, 3, 0), Make(0, 0, 0), kLevel, Make(1, 1, 1)), 8.0f);
  ExpectNear(point, Make(1, 1, 0));
  ExpectNear(normal, Make(0.7071f, 0.7071f, 0));
  EXPECT_FLOAT_EQ(SphereBoxClosestPoint(&point, &normal, Make(0.5f, 0, 0), Make(0, 0, 0), kLevel, Make(1, 1, 1)),
                  0.0f);
  ExpectNear(normal, Make(1, 0, 0));
}

/// A large triangle in the plane z = 0 facing +z, around the origin.
Triangle Floor() { return {Make(-10, -10, 0), Make(10, -10, 0), Make(0, 10, 0)}; }

TEST(CapsuleMeshTestsTest, BoxesAgainstTriangles) {
  ContactHead c[8];
  const Vector3 half = Make(1, 1, 1);
  // Sunk 0.1 into a large triangle: the four corners of the bottom face, normal from the floor.
  ASSERT_EQ(CollideBoxTriangle(c, 8, Make(0, 0, 0.9f), kLevel, half, Floor(), kAllEdges), 4u);
  for (int i = 0; i < 4; ++i) {
    ExpectNear(c[i].normal, Make(0, 0, 1));
    EXPECT_NEAR(c[i].separation, -0.1f, 1e-4f);
  }
  EXPECT_EQ(CollideBoxTriangle(c, 2, Make(0, 0, 0.9f), kLevel, half, Floor(), kAllEdges), 2u);
  // Above it, or behind it: nothing.
  EXPECT_EQ(CollideBoxTriangle(c, 8, Make(0, 0, 1.1f), kLevel, half, Floor(), kAllEdges), 0u);
  EXPECT_EQ(CollideBoxTriangle(c, 8, Make(0, 0, -0.5f), kLevel, half, Floor(), kAllEdges), 0u);
  // Over the inactive edge AB (y = -10) the points the edge's plane made are dropped.
  const uint32_t active = CollideBoxTriangle(c, 8, Make(0, -10, 0.9f), kLevel, half, Floor(), kAllEdges);
  const uint32_t inactive = CollideBoxTriangle(c, 8, Make(0, -10, 0.9f), kLevel, half, Floor(), kEdgeBC | kEdgeCA);
  EXPECT_GT(active, inactive);
  // Turned a little, the box still rests on the face.
  const Quaternion tilt = Quaternion::FromAxisAngle(Make(0, 0, 1), 0.4f);
  EXPECT_EQ(CollideBoxTriangle(c, 8, Make(0, 0, 0.9f), tilt, half, Floor(), kAllEdges), 4u);
  // Tilted 0.02 with one edge sunk 0.01: the raised corners, 0.03 above the floor, stay
  // contacts with their gap; tilted 0.5 they stand too high and only the sunk edge touches.
  const Quaternion lean = Quaternion::FromAxisAngle(Make(1, 0, 0), 0.02f);
  const float reach = std::cos(0.02f) + std::sin(0.02f);
  ASSERT_EQ(CollideBoxTriangle(c, 8, Make(0, 0, reach - 0.01f), lean, half, Floor(), kAllEdges), 4u);
  int raised = 0;
  for (int i = 0; i < 4; ++i) {
    if (c[i].separation > 0.0f) {
      EXPECT_NEAR(c[i].separation, 2.0f * std::sin(0.02f) - 0.01f, 1e-3f);
      ++raised;
    } else {
      EXPECT_NEAR(c[i].separation, -0.01f, 1e-3f);
    }
  }
  EXPECT_EQ(raised, 2);
  const Quaternion steep = Quaternion::FromAxisAngle(Make(1, 0, 0), 0.5f);
  const float steepReach = std::cos(0.5f) + std::sin(0.5f);
  EXPECT_EQ(CollideBoxTriangle(c, 8, Make(0, 0, steepReach - 0.01f), steep, half, Floor(), kAllEdges), 2u);
}

TEST(CapsuleMeshTestsTest, BoxesAgainstAMesh) {
  packer::StaticMeshSource mesh;
  mesh.vertices = {{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}, {-10, 10, 0}};
  mesh.triangles = {{{0, 1, 2}, kAllEdges, 1}, {{0, 2, 3}, kAllEdges, 1}};
  const test::StaticItemFixture ground(mesh, Make(100, 0, 0));
  ContactHead c[8];
  const Aabb bounds{Make(98, -2, -2), Make(102, 2, 2)};
  const uint32_t n = CollideBoxMesh(c, 8, Make(100, 0, 0.9f), kLevel, Make(1, 1, 1), bounds, ground.item, 0xff);
  ASSERT_GE(n, 4u);
  for (uint32_t i = 0; i < n; ++i) {
    EXPECT_NEAR(c[i].point.x, 100.0f, 1.01f);
    EXPECT_LT(c[i].feature, 2u);
  }
  EXPECT_EQ(CollideBoxMesh(c, 3, Make(100, 0, 0.9f), kLevel, Make(1, 1, 1), bounds, ground.item, 0xff), 3u);
}

}  // namespace
}  // namespace zyn
