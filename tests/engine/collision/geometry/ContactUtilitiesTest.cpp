/*
 * Exercises the small helpers behind contact generation: round shapes against planes, the rule for
 * which pairs may meet, clipping, line and box-face queries, and the grouping of normals. The
 * inputs are simple enough for the expected values to follow by hand. Helpers that fill an array
 * return how many entries they wrote, so a count is asserted before the entries are read.
 */
#include "engine/collision/geometry/ContactUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

// The plane travels in the size field: the normal in the first three lanes and the offset along it
// in the fourth, so normal (0, 0, 1) with offset 1 is the plane z = 1.
CollisionGeomEntry PlaneEntry(const Vector3& normal, float offset) {
  CollisionGeomEntry plane{};
  plane.type = kEntryPlane;
  plane.size = {normal.x, normal.y, normal.z, offset};
  return plane;
}

TEST(ContactUtilitiesTest, SpheresAndCapsulesOnPlanes) {
  const CollisionGeomEntry floor = PlaneEntry(Make(0, 0, 1), 1.0f);
  CollisionGeomEntry sphere{};
  sphere.position = Make(3, 0, 2);
  sphere.radius = 1.0f;
  ContactHead contacts[2];
  // The sphere's lowest point is 2 - 1 = 1, on the plane, and a separation of 0 still counts. At z
  // = 2.5 the gap is 0.5 and no contact is written.
  ASSERT_EQ(CollideSpherePlane(contacts, 2, sphere, floor), 1u);  // exactly touching
  EXPECT_EQ(contacts[0].separation, 0.0f);
  EXPECT_EQ(contacts[0].normal.z, -1.0f);
  EXPECT_EQ(contacts[0].point.z, 1.0f);
  sphere.position.z = 2.5f;
  EXPECT_EQ(CollideSpherePlane(contacts, 2, sphere, floor), 0u);

  CollisionGeomEntry capsule{};
  capsule.position = Make(0, 0, 1.4f);
  capsule.orientation = Quaternion::FromAxisAngle(Make(0, 1, 0), 1.5707964f);  // lying along x
  capsule.length = 4.0f;
  capsule.radius = 0.5f;
  ASSERT_EQ(CollideCapsulePlane(contacts, 2, capsule, floor), 2u);
  // The capsule's +z is turned onto +x: the end at centre - h, at x = -2, comes first.
  EXPECT_NEAR(contacts[0].point.x, -2.0f, 1e-3f);
  EXPECT_NEAR(contacts[1].point.x, 2.0f, 1e-3f);
  // Centre height 1.4 less radius 0.5 less plane height 1 gives -0.1; negative separation means
  // penetration.
  EXPECT_NEAR(contacts[0].separation, -0.1f, 1e-3f);
  // With room for one contact, the second touching end is dropped.
  EXPECT_EQ(CollideCapsulePlane(contacts, 1, capsule, floor), 1u);
}

TEST(ContactUtilitiesTest, TheFilterRule) {
  struct Case {
    CollisionFilter a, b;
    bool allows;
  } cases[] = {
      {{0xffff, 0, 1, 0}, {0xffff, 0, 2, 0}, true},
      {{0x0002, 0, 1, 0}, {0x0004, 0, 2, 0}, false},  // b's mask misses a's category
      {{0xffff, 2, 1, 0}, {0xffff, 0, 2, 0}, false},  // a excludes b
      {{0, 0xffff, 1, 5}, {0, 0xffff, 2, 5}, true},   // same positive group beats the masks
      {{0xffff, 0, 1, -5}, {0xffff, 0, 2, -5}, false},
      {{0xffff, 0, 1, 5}, {0xffff, 0, 2, 6}, true},
  };
  // As the cases use them, the fields are mask, excluded categories, own category and group. An
  // equal positive group allows and an equal negative one refuses, while groups 5 and 6 fall back
  // to the masks. Both orders are asked because the rule must be symmetric.
  for (const Case& c : cases) {
    EXPECT_EQ(CollisionFilterAllows(c.a, c.b), c.allows);
    EXPECT_EQ(CollisionFilterAllows(c.b, c.a), c.allows);
  }
}

TEST(ContactUtilitiesTest, ClippingPolygonsSegmentsAndPoints) {
  const Vector3 triangle[3] = {Make(0, 0, 0), Make(1, 0, 0), Make(0, 1, 0)};
  Vector3 out[4];
  // The kept side is where Dot(normal, p) is at most the offset: 5 leaves the triangle whole, -1
  // leaves nothing.
  EXPECT_EQ(ClipPolygon(out, triangle, 3, Make(1, 0, 0), 5.0f), 3u);
  EXPECT_EQ(ClipPolygon(out, triangle, 3, Make(1, 0, 0), -1.0f), 0u);
  // Half of it: the crossing points at x = 0.5.
  ASSERT_EQ(ClipPolygon(out, triangle, 3, Make(1, 0, 0), 0.5f), 4u);
  float area = 0.0f;
  // Shoelace sum about the origin. The corner cut off has legs of 0.5 and area 0.125, leaving
  // 0.375; the positive sign also shows that the winding survived.
  for (int i = 0; i < 4; ++i) area += Cross(out[i], out[(i + 1) % 4]).z * 0.5f;
  EXPECT_NEAR(area, 0.5f - 0.125f, 1e-5f);
  // Two points are treated as an open segment, so the crossing is written once and not again for a
  // closing edge.
  ASSERT_EQ(ClipPolygon(out, triangle, 2, Make(1, 0, 0), 0.5f), 2u);
  EXPECT_EQ(out[1].x, 0.5f);
  EXPECT_EQ(ClipPolygon(out, triangle + 1, 1, Make(1, 0, 0), 0.5f), 0u);

  ClipPoint points[3] = {{Make(0, 0, 0), {0, 1, 2, 3}}, {Make(1, 0, 0), {4, 5, 6, 7}}, {Make(0, 1, 0), {8, 9, 10, 11}}};
  ClipPoint clipped[4];
  ASSERT_EQ(ClipPolygonWithFeatures(clipped, points, 3, Make(1, 0, 0), 0.5f, 42), 4u);
  // Leaving through the plane from the inside point 0 towards 1: inside end's features.
  EXPECT_EQ(clipped[1].position.x, 0.5f);
  // Slot 0 takes the value from slot 1 of point 0, and the clip plane's id 42 goes into slot 3. On
  // the way back in, the id goes into slot 2, and 8 and 10 come from slots 0 and 2 of point 2.
  EXPECT_EQ(clipped[1].features[0], 1);
  EXPECT_EQ(clipped[1].features[1], -1);
  EXPECT_EQ(clipped[1].features[3], 42);
  // Coming back in from 1 towards 2: the inside end q's.
  EXPECT_EQ(clipped[2].features[0], -1);
  EXPECT_EQ(clipped[2].features[1], 8);
  EXPECT_EQ(clipped[2].features[2], 42);
  EXPECT_EQ(clipped[2].features[3], 10);
}

TEST(ContactUtilitiesTest, LinesFacesAndNumbers) {
  const Vector3 crossing = ClosestLinesMidpoint(Make(0, 0, 0), Make(1, 0, 0), Make(5, -3, 2), Make(0, 1, 0));
  EXPECT_NEAR(crossing.x, 5.0f, 1e-5f);
  EXPECT_NEAR(crossing.z, 1.0f, 1e-5f);
  // Parallel lines have no single closest pair, so the answer is taken at the first line's start:
  // halfway between (0, 0, 0) and (0, 0, 2).
  const Vector3 parallel = ClosestLinesMidpoint(Make(0, 0, 0), Make(1, 0, 0), Make(3, 0, 2), Make(1, 0, 0));
  EXPECT_NEAR(parallel.x, 0.0f, 1e-5f);
  EXPECT_NEAR(parallel.z, 1.0f, 1e-5f);

  const Aabb box{Make(-1, -2, -3), Make(1, 2, 3)};
  struct Case {
    Vector3 direction;
    int axis;
    float side;
    int16_t firstEdge;
  } cases[] = {
      {Make(2, 1, 1), 0, -1, 0},  {Make(-2, 1, 1), 0, 1, 6}, {Make(0, 3, 1), 1, -2, 4},
      {Make(0, -3, 1), 1, 2, 10}, {Make(0, 0, 0), 2, -3, 8},  {Make(1, 1, -1), 2, 3, 1},
  };
  // The face chosen looks against the direction along its largest lane: (2, 1, 1) gives the face
  // at x = -1. Ties go to z, and the zero direction is answered like +z. The box has six different
  // face coordinates, so a wrong face cannot pass.
  for (const Case& c : cases) {
    BoxFace face;
    BoxIncidentFace(&face, box, c.direction);
    for (const Vector3& corner : face.corners) EXPECT_EQ(vec::Lane(corner, c.axis), c.side);
    EXPECT_EQ(face.edges[0], c.firstEdge);
  }

  EXPECT_EQ(MinOfThree(1, 2, 3), 1.0f);
  EXPECT_EQ(MinOfThree(3, 2, 1), 1.0f);
  EXPECT_EQ(MinOfThree(2, 1, 1), 1.0f);
  EXPECT_TRUE(HasNaN({0, 0, 0, std::numeric_limits<float>::quiet_NaN()}));
  EXPECT_FALSE(HasNaN({1, 2, 3, 4}));
  // A cross product with its minus signs turned to plus: x is 2 * 6 + 3 * 5 = 27.
  const Vector3 radii = PlusCross(Make(1, 2, 3), Make(4, 5, 6));
  EXPECT_EQ(radii.x, 6 * 2 + 3 * 5.0f);
  EXPECT_EQ(radii.y, 4 * 3 + 6 * 1.0f);
  EXPECT_EQ(radii.z, 4 * 2 + 1 * 5.0f);
}

TEST(ContactUtilitiesTest, NormalsClusterWithinEighteenDegrees) {
  std::vector<ContactHead> contacts(5);
  const float angles[5] = {0.0f, 0.25f, 1.5f, 0.3f, 1.6f};  // radians about z from +x
  for (int i = 0; i < 5; ++i) contacts[i].normal = Make(std::cos(angles[i]), std::sin(angles[i]), 0);
  ContactCluster clusters[kMaxClusteredContacts];
  // Eighteen degrees is about 0.314 radians, so 0, 0.25 and 0.3 join the first cluster, and 1.5
  // and 1.6 the second. Members are indices into the contacts, hence 3 for the third member.
  ASSERT_EQ(ClusterContactNormals(clusters, contacts.data(), 5), 2u);
  EXPECT_EQ(clusters[0].count, 3u);
  EXPECT_EQ(clusters[0].members[2], 3);
  EXPECT_EQ(clusters[1].count, 2u);
  EXPECT_EQ(clusters[1].members[1], 4);

  // The padding repeats the first normal, so it adds no cluster. One contact above the limit gives
  // 0 clusters, while exactly the limit still works.
  contacts.resize(kMaxClusteredContacts + 1, contacts[0]);
  EXPECT_EQ(ClusterContactNormals(clusters, contacts.data(), kMaxClusteredContacts + 1), 0u);
  EXPECT_EQ(ClusterContactNormals(clusters, contacts.data(), kMaxClusteredContacts), 2u);
}

}  // namespace
}  // namespace zyn
