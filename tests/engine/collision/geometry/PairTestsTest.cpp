#include "engine/collision/geometry/PairTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/ShapePairTable.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/engine/collision/geometry/VectorChecks.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn {
namespace {

using test::ExpectNear;
using vec::Make;

constexpr Quaternion kPairUnturned = {0, 0, 0, 1};
constexpr float kEighth = 0.78539816f;

TEST(PairTestsTest, SpheresCoincidingTouchingAndApart) {
  ContactHead c{};
  ASSERT_EQ(CollideSphereSphere(&c, Make(1, 2, 3), 1.0f, Make(1, 2, 3), 2.0f), 1u);
  ExpectNear(c.normal, Make(1, 0, 0));
  EXPECT_FLOAT_EQ(c.separation, -3.0f);
  ASSERT_EQ(CollideSphereSphere(&c, Make(0, 0, 0), 1.0f, Make(0, 3, 0), 2.0f), 1u);
  EXPECT_FLOAT_EQ(c.separation, 0.0f);
  ExpectNear(c.point, Make(0, 1, 0));
  EXPECT_EQ(CollideSphereSphere(&c, Make(0, 0, 0), 1.0f, Make(0, 4, 0), 2.0f), 0u);
  // A capsule's nearest segment point stands in for the first centre.
  ASSERT_EQ(CollideCapsuleSphere(&c, Make(0, 0, -2), Make(0, 0, 2), 1.0f, Make(1.5f, 0, 5), 1.0f), 0u);
  ASSERT_EQ(CollideCapsuleSphere(&c, Make(0, 0, -2), Make(0, 0, 2), 1.0f, Make(1.5f, 0, 1), 1.0f), 1u);
  ExpectNear(c.normal, Make(1, 0, 0));
  EXPECT_NEAR(c.separation, -0.5f, 1e-5f);
}

TEST(PairTestsTest, SphereAgainstBoxOutsideAndInside) {
  ContactHead c{};
  const Quaternion turn = Quaternion::FromAxisAngle(Make(0, 0, 1), kEighth);
  // Outside: the normal runs from the sphere centre to the box.
  ASSERT_EQ(CollideSphereBox(&c, Make(0, 0, 2.5f), 1.0f, Make(0, 0, 0), turn, Make(1, 1, 2)), 1u);
  ExpectNear(c.normal, Make(0, 0, -1));
  EXPECT_NEAR(c.separation, -0.5f, 1e-3f);
  ExpectNear(c.point, Make(0, 0, 2));
  EXPECT_EQ(CollideSphereBox(&c, Make(0, 0, 3.5f), 1.0f, Make(0, 0, 0), turn, Make(1, 1, 2)), 0u);
  // Inside, as far from the x face as from the y face: out along x.
  ASSERT_EQ(CollideSphereBox(&c, Make(0.5f, 0.5f, 0), 0.25f, Make(0, 0, 0), kPairUnturned, Make(1, 1, 3)), 1u);
  ExpectNear(c.normal, Make(-1, 0, 0));
  EXPECT_FLOAT_EQ(c.separation, -0.75f);
  ExpectNear(c.point, Make(0.5f, 0.5f, 0));
}

TEST(PairTestsTest, BoxesOnPlanes) {
  ContactHead c[4];
  const Vector3 up = Make(0, 0, 1);
  // Resting on one edge (turned an eighth about x), the edge just below the plane.
  const Quaternion edge = Quaternion::FromAxisAngle(Make(1, 0, 0), kEighth);
  const float lowest = std::sqrt(2.0f);
  ASSERT_EQ(CollideBoxPlane(c, Make(0, 0, lowest - 0.01f), edge, Make(1, 1, 1), up, 0.0f), 2u);
  for (int i = 0; i < 2; ++i) {
    ExpectNear(c[i].normal, Make(0, 0, -1));
    EXPECT_NEAR(c[i].separation, -0.01f, 5e-4f);
  }
  EXPECT_EQ(CollideBoxPlane(c, Make(0, 0, 1.5f), kPairUnturned, Make(1, 1, 1), up, 0.0f), 0u);
  EXPECT_EQ(CollideBoxPlane(c, Make(0, 0, 0.9f), kPairUnturned, Make(1, 1, 1), up, 0.0f), 4u);
}

TEST(PairTestsTest, BoxBoxFacesEdgesAndTheBoundary) {
  ContactHead c[4];
  const Vector3 half = Make(1, 1, 1);
  // Stacked with a face separation of exactly 0: four contacts on the shared face.
  ASSERT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0.5f, 0.25f, 2), kPairUnturned, kPairUnturned), 4u);
  for (const ContactHead& contact : c) {
    ExpectNear(contact.normal, Make(0, 0, 1));
    EXPECT_EQ(contact.separation, 0.0f);
    EXPECT_NEAR(contact.point.z, 1.0f, 1e-5f);
  }
  // A hair apart the face's corners are still contacts, the gap their separation, so that a
  // stack set down with gaps meets at once; a fifth of the half width apart or more, none.
  ASSERT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0.5f, 0.25f, 2.001f), kPairUnturned, kPairUnturned), 4u);
  for (const ContactHead& contact : c) {
    ExpectNear(contact.normal, Make(0, 0, 1));
    EXPECT_NEAR(contact.separation, 0.001f, 1e-5f);
    EXPECT_NEAR(contact.point.z, 1.0f, 1e-5f);
  }
  EXPECT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0.5f, 0.25f, 2.201f), kPairUnturned, kPairUnturned), 0u);
  // Side by side a hair apart they meet; corner to corner nothing of one face lies over the other.
  EXPECT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(2.001f, 0, 0), kPairUnturned, kPairUnturned), 4u);
  EXPECT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(2.15f, 2.15f, 0), kPairUnturned, kPairUnturned), 0u);
  // Turned a little about z and sunk 0.1: the edge axes come within the factor 1.5 of the face
  // (several match it), so the face is kept and gives the clipped points.
  const Quaternion twist = Quaternion::FromAxisAngle(Make(0, 0, 1), 0.2f);
  ASSERT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0.2f, 0.1f, 1.9f), kPairUnturned, twist), 4u);
  for (const ContactHead& contact : c) {
    ExpectNear(contact.normal, Make(0, 0, 1));
    EXPECT_NEAR(contact.separation, -0.1f, 1e-4f);
  }
  // Penetrating by 0.1 from below: the normal still runs from A to B.
  ASSERT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0, 0, -1.9f), kPairUnturned, kPairUnturned), 4u);
  ExpectNear(c[0].normal, Make(0, 0, -1));
  EXPECT_NEAR(c[0].separation, -0.1f, 1e-5f);
  // Two ridges crossing: one contact between the edges.
  const Quaternion ridgeX = Quaternion::FromAxisAngle(Make(1, 0, 0), kEighth);
  const Quaternion ridgeY = Quaternion::FromAxisAngle(Make(0, 1, 0), kEighth);
  const float reach = 2.0f * std::sqrt(2.0f);
  ASSERT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0, 0, reach - 0.1f), ridgeX, ridgeY), 1u);
  ExpectNear(c[0].normal, Make(0, 0, 1));
  EXPECT_NEAR(c[0].separation, -0.1f, 1e-4f);
  ExpectNear(c[0].point, Make(0, 0, std::sqrt(2.0f) - 0.05f), 1e-3f);
  EXPECT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0, 0, reach + 0.1f), ridgeX, ridgeY), 0u);
  // A turned box touching a face with its corner region: faces win unless an edge is clearly better.
  ASSERT_GE(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0, 0, 2.3f),
                          kPairUnturned, Quaternion::FromAxisAngle(Make(1, 0, 0), kEighth)),
            1u);
  ExpectNear(c[0].normal, Make(0, 0, 1));
}

TEST(PairTestsTest, ABoxRestingALittleTiltedKeepsItsRaisedCorners) {
  // Tilted 0.02 about x (a rise of 0.04 across a face of 2) with one edge sunk 0.01: the two
  // raised corners lie 0.03 above the face, well within a fifth of the half width, and stay
  // contacts with their gap as a positive separation.
  ContactHead c[4];
  const Vector3 half = Make(1, 1, 1);
  const Vector3 up = Make(0, 0, 1);
  const float tilt = 0.02f;
  const Quaternion turn = Quaternion::FromAxisAngle(Make(1, 0, 0), tilt);
  // The lowest point of the turned unit box lies cos + sin below its centre.
  const float reach = std::cos(tilt) + std::sin(tilt);
  const float sunk = 0.01f;
  const auto expectTwoSunkTwoRaised = [&](uint32_t count, float normalSign) {
    ASSERT_EQ(count, 4u);
    int sunkCount = 0, raised = 0;
    for (const ContactHead& contact : c) {
      ExpectNear(contact.normal, Make(0, 0, normalSign), 1e-3f);
      if (contact.separation < 0.0f) {
        EXPECT_NEAR(contact.separation, -sunk, 1e-3f);
        ++sunkCount;
      } else {
        EXPECT_NEAR(contact.separation, 2.0f * std::sin(tilt) - sunk, 1e-3f);
        ++raised;
      }
    }
    EXPECT_EQ(sunkCount, 2);
    EXPECT_EQ(raised, 2);
  };
  expectTwoSunkTwoRaised(CollideBoxPlane(c, Make(0, 0, reach - sunk), turn, half, up, 0.0f), -1.0f);
  expectTwoSunkTwoRaised(
      CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0, 0, 1.0f + reach - sunk), kPairUnturned, turn), 1.0f);
  // Tilted so far that the raised corners stand a whole half width above: they are no contacts.
  const Quaternion steep = Quaternion::FromAxisAngle(Make(1, 0, 0), 0.5f);
  const float steepReach = std::cos(0.5f) + std::sin(0.5f);
  EXPECT_EQ(CollideBoxPlane(c, Make(0, 0, steepReach - sunk), steep, half, up, 0.0f), 2u);
  EXPECT_EQ(CollideBoxBox(c, half, half, Make(0, 0, 0), Make(0, 0, 1.0f + steepReach - sunk), kPairUnturned, steep),
            2u);
}

TEST(PairTestsTest, MoreThanFourClippedPointsKeepTheExtremes) {
  // Six points of a hexagon in the plane z = 0; the normal is +z.
  std::vector<ContactHead> contacts;
  for (int i = 0; i < 6; ++i) {
    const float angle = 1.0471976f * i + 0.1f;
    contacts.push_back({Make(std::cos(angle), std::sin(angle), 0), Make(0, 0, 1), -0.1f, static_cast<uint32_t>(i)});
  }
  const uint32_t kept = ReduceToFourContacts(contacts.data(), 6, Make(0, 0, 1));
  EXPECT_LE(kept, 4u);
  EXPECT_GE(kept, 2u);
  for (uint32_t i = 1; i < kept; ++i) EXPECT_LT(contacts[i - 1].feature, contacts[i].feature);
  // Four points are never reduced.
  EXPECT_EQ(ReduceToFourContacts(contacts.data(), 4, Make(0, 0, 1)), 4u);
}

CollisionGeomEntry Entry(CollisionEntryType type, const Vector3& at) {
  CollisionGeomEntry entry{};
  entry.type = type;
  entry.position = at;
  entry.orientation = kPairUnturned;
  return entry;
}

TEST(PairTestsTest, TheTableRunsEachPairAndTurnsSwappedNormalsBack) {
  GeomBox cube(Make(0.5f, 0.5f, 0.5f));
  std::vector<CollisionGeomEntry> shapes = {
      Entry(kEntryBox, Make(0, 0, 0.3f)), Entry(kEntryCapsule, Make(0.2f, 0, 0.4f)),
      Entry(kEntryPlane, Make(0, 0, 0)), Entry(kEntrySphere, Make(0, 0.1f, 0.35f)),
      Entry(kEntryConvex, Make(0.1f, 0, 0.3f))};
  shapes[0].size = Make(1, 1, 1);
  shapes[1].radius = 0.4f;
  shapes[1].length = 0.5f;
  shapes[2].size = {0, 0, 1, 0};  // the plane z = 0
  shapes[3].radius = 0.5f;
  shapes[4].geometry = &cube;
  const ShapePairTable& table = GetShapePairTable();
  for (uint32_t i = 0; i < kShapeKinds; ++i) {
    for (uint32_t j = 0; j < kShapeKinds; ++j) {
      const ShapePairEntry& entry = table.At(i, j);
      if (i == kEntryPlane && j == kEntryPlane) {
        EXPECT_EQ(entry.test, nullptr);
        continue;
      }
      ASSERT_NE(entry.test, nullptr) << i << " " << j;
      // A swapped entry runs the test of the mirrored entry, which is not swapped.
      if (entry.swap) {
        EXPECT_EQ(table.At(j, i).test, entry.test) << i << " " << j;
        EXPECT_FALSE(table.At(j, i).swap) << i << " " << j;
      }
      ContactHead forward[4], backward[4];
      const uint32_t n = CollideShapePair(table, forward, 4, shapes[i], shapes[j]);
      const uint32_t m = CollideShapePair(table, backward, 4, shapes[j], shapes[i]);
      ASSERT_EQ(n, m) << i << " " << j;
      ASSERT_GT(n, 0u) << i << " " << j;
      // From the first entry towards the second, whichever order.
      const Vector3 between = vec::Sub(shapes[j].position, shapes[i].position);
      if (i != kEntryPlane && j != kEntryPlane && between.LengthSquared() > 0.01f) {
        EXPECT_GE(Dot3(forward[0].normal, between), -1e-3f) << i << " " << j;
      }
      if (i != j) {
        EXPECT_NEAR(Dot3(forward[0].normal, backward[0].normal), -1.0f, 0.05f) << i << " " << j;
      }
      // A capacity of 1 is never exceeded.
      EXPECT_LE(CollideShapePair(table, forward, 1, shapes[i], shapes[j]), 1u);
    }
  }
  // A convex shape wholly below the plane touches nothing.
  CollisionGeomEntry sunk = shapes[4];
  sunk.position = Make(0, 0, -3);
  ContactHead c[4];
  EXPECT_EQ(CollideShapePair(table, c, 4, sunk, shapes[2]), 0u);
}

TEST(PairTestsTest, ConvexAgainstAMeshStopsAtTheCapacity) {
  packer::StaticMeshSource mesh;
  for (int i = 0; i < 6; ++i) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    const float x = 0.3f * i;
    mesh.vertices.push_back({x, -2, 0});
    mesh.vertices.push_back({x + 0.3f, -2, 0});
    mesh.vertices.push_back({x, 2, 0});
    mesh.triangles.push_back({{first, first + 1, first + 2}, 0, 1});
  }
  const test::StaticItemFixture ground(mesh, Make(10, 0, 0));
  GeomBox cube(Make(2, 1, 0.5f));
  Matrix pose;
  pose.SetIdentity();
  pose.m[3][0] = 11.0f;
  pose.m[3][2] = 0.4f;
  const Aabb query{Make(8, -2, -1), Make(14, 2, 1)};
  ContactHead contacts[8];
  const uint32_t all = CollideConvexMesh(contacts, 8, ground.item, cube, pose, query);
  EXPECT_EQ(all, 6u);
  for (uint32_t i = 0; i < all; ++i) {
    EXPECT_LT(contacts[i].separation, 0.0f);
    EXPECT_GT(contacts[i].point.x, 9.0f);
    EXPECT_LT(contacts[i].feature, 6u);
  }
  EXPECT_EQ(CollideConvexMesh(contacts, 3, ground.item, cube, pose, query), 3u);
  EXPECT_EQ(CollideConvexMesh(contacts, 0, ground.item, cube, pose, query), 0u);
}

}  // namespace
}  // namespace zyn
