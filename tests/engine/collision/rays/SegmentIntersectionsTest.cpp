// Where a segment crosses a mesh's triangles and where it enters and leaves a primitive.
#include <gtest/gtest.h>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/collision/rays/SegmentIntersections.h"
#include "tests/support/CollisionDoubles.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn::segment_intersections_test {

using vec::Make;

/// A slab 0.2 thick at x = 10: a face towards -x at 10 and one towards +x at 10.2.
packer::StaticMeshSource Slab() {
  packer::StaticMeshSource mesh;
  ::test::AddWallFacingMinusX(&mesh, 10.0f, 5.0f);
  ::test::AddWallFacingMinusX(&mesh, 10.2f, 5.0f);
  // Turn the second face round: it faces +x.
  for (size_t i = mesh.triangles.size() - 2; i < mesh.triangles.size(); ++i)
    std::swap(mesh.triangles[i].vertices[1], mesh.triangles[i].vertices[2]);
  return mesh;
}

TEST(SegmentIntersections, AMeshReportsTheFacesTheSegmentEntersThrough) {
  ::test::StaticItemFixture slab(Slab());
  SegmentIntersection found[kMaxSegmentIntersections];
  // From beyond the slab back towards its near side (clear of the faces' shared diagonal):
  // only the far face is entered.
  ASSERT_EQ(MeshSegmentQuery(found, kMaxSegmentIntersections, Make(20, 1, 2), Make(5, 1, 2), &slab.item, 0), 1u);
  EXPECT_NEAR(found[0].position.x, 10.2f, 1e-4f);
  EXPECT_NEAR(found[0].distance, 9.8f, 1e-4f);
  EXPECT_NEAR(found[0].fraction, 9.8f / 15.0f, 1e-4f);
  EXPECT_NEAR(found[0].normal.x, 1.0f, 1e-4f);
  // Through the other way only the near face.
  ASSERT_EQ(MeshSegmentQuery(found, kMaxSegmentIntersections, Make(5, 1, 2), Make(20, 1, 2), &slab.item, 0), 1u);
  EXPECT_NEAR(found[0].position.x, 10.0f, 1e-4f);
  // No mesh, no room, or a miss: nothing.
  EXPECT_EQ(MeshSegmentQuery(found, kMaxSegmentIntersections, Make(20, 0, 0), Make(5, 0, 0), nullptr, 0), 0u);
  EXPECT_EQ(MeshSegmentQuery(found, 0, Make(20, 0, 0), Make(5, 0, 0), &slab.item, 0), 0u);
  EXPECT_EQ(MeshSegmentQuery(found, kMaxSegmentIntersections, Make(20, 9, 0), Make(5, 9, 0), &slab.item, 0), 0u);
}

TEST(SegmentIntersections, APrimitiveReportsWhereTheSegmentEntersAndLeaves) {
  CollisionWorld world({64, 8, 16});
  ::test::InstanceDoubles doubles(world);
  static int owner;
  CollisionGeomEntry* ball = doubles.AddSphere(Make(14, 0, 0), 1.0f, reinterpret_cast<Instance*>(&owner));
  ball->filter.category = 0x4;
  SegmentIntersection found[kMaxSegmentIntersections];
  ASSERT_EQ(PrimitiveSegmentQuery(found, kMaxSegmentIntersections, Make(0, 0, 0), Make(20, 0, 0), *ball, 0xFF), 2u);
  EXPECT_NEAR(found[0].fraction, 0.65f, 1e-4f);
  EXPECT_NEAR(found[1].fraction, 0.75f, 1e-4f);
  EXPECT_NEAR(found[1].position.x, 15.0f, 1e-3f);
  // A category outside the mask, or room for one: fewer.
  EXPECT_EQ(PrimitiveSegmentQuery(found, kMaxSegmentIntersections, Make(0, 0, 0), Make(20, 0, 0), *ball, 0x3), 0u);
  EXPECT_EQ(PrimitiveSegmentQuery(found, 1, Make(0, 0, 0), Make(20, 0, 0), *ball, 0xFF), 1u);
}

}  // namespace zyn::segment_intersections_test
