/*
 * Writes lists of shape records with the packer, then validates and builds geometry from the
 * resulting bytes, so writer, validator and builder are tested against one layout. Record 0 is the
 * root, and composites name their children by index in the list. Validation is tested for refusing
 * trees that are malformed or too deep, and building for returning null on an unknown kind.
 */
#include "engine/collision/geometry/GeomDesc.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/geometry/VectorOps.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/physics/CollisionGeometryWriter.h"

namespace zyn {
namespace {

using packer::GeomDescSource;

// Keeps the written bytes together with the tree read from them. Root points into the layout at
// offset 0, so it must not be used after the PlacedTree is gone.
struct PlacedTree {
  explicit PlacedTree(const std::vector<GeomDescSource>& records) : layout(packer::WriteGeomDescs(records)) {}
  GeomDesc* Root() const { return layout.As<GeomDesc>(0); }
  bool Valid(const char** reason = nullptr) const {
    return ValidateGeomDesc(Root(), layout.data(), layout.size(), reason);
  }
  test::PlacedLayout layout;
};

TEST(GeomDescTest, BuildsEveryKindWithItsParameters) {
  PlacedTree sphere({{.kind = 0, .position = {1, 2, 3}, .parameters1 = {0.5f}}});
  ASSERT_TRUE(sphere.Valid());
  auto built = BuildGeom(sphere.Root());
  // The kind is asserted before the static_cast below, which does no check of its own; a wrong
  // kind must end the test here.
  ASSERT_EQ(built->Kind(), GeomKind::kSphere);
  EXPECT_EQ(static_cast<GeomSphere&>(*built).radius, 0.5f);
  EXPECT_EQ(built->position.z, 3.0f);
  // The parameter pointer of the sphere record leads back to the position in the same record.
  EXPECT_EQ(sphere.Root()->parameters.Get(), sphere.Root()->position);

  PlacedTree box({{.kind = 1, .position = {0, 0, 1}, .parameters1 = {0, 0, 1.5707964f}, .parameters2 = {1, 2, 3}}});
  built = BuildGeom(box.Root());
  ASSERT_EQ(built->Kind(), GeomKind::kBox);
  EXPECT_EQ(static_cast<GeomBox&>(*built).halfExtents.y, 2.0f);
  // Turned a quarter about Z: the box's long local Y lies along world X.
  EXPECT_NEAR(built->Support(vec::Make(1, 0, 0)).x, 2.0f, 1e-5f);

  PlacedTree disc({{.kind = 3, .parameters1 = {1.5707964f, 0, 0}, .parameters2 = {2}}});
  built = BuildGeom(disc.Root());
  ASSERT_EQ(built->Kind(), GeomKind::kDisc);
  // The disc's normal is +Z turned a quarter about X: its face lies in the XZ plane.
  EXPECT_NEAR(built->Support(vec::Make(0, 0, 1)).z, 2.0f, 2e-3f);
  EXPECT_NEAR(built->Support(vec::Make(0, 1, 0)).y, 0.0f, 2e-3f);

  PlacedTree triangle({{.kind = 8, .position = {10, 0, 0}, .parameters1 = {0, 0, 0}, .parameters2 = {1, 0, 0},
                        .parameters3 = {0, 1, 0}}});
  built = BuildGeom(triangle.Root());
  ASSERT_EQ(built->Kind(), GeomKind::kTriangle);
  // The record's position is added to the corners, 10 + 1 = 11, and the built triangle keeps a
  // zero position, so the offset is not applied twice.
  EXPECT_EQ(static_cast<GeomTriangle&>(*built).b.x, 11.0f);
  EXPECT_TRUE(built->position.IsZero());
}

TEST(GeomDescTest, BuildsCompositesFromTheirChildren) {
  PlacedTree capsule({{.kind = 5, .position = {0, 0, 5}, .first = 1, .second = 2},
                      {.kind = 0, .parameters1 = {0.5f}},
                      {.kind = 7, .parameters1 = {0, 0, -1}, .parameters2 = {0, 0, 1}}});
  ASSERT_TRUE(capsule.Valid());
  auto built = BuildGeom(capsule.Root());
  ASSERT_EQ(built->Kind(), GeomKind::kSweep);
  // The sphere swept along the segment forms a capsule: position 5, segment end 1 and radius 0.5
  // add up to 6.5. Sideways only the radius counts.
  EXPECT_NEAR(built->Support(vec::Make(0, 0, 1)).z, 6.5f, 1e-3f);
  EXPECT_NEAR(built->Support(vec::Make(1, 0, 0)).x, 0.5f, 1e-3f);
}

TEST(GeomDescTest, RefusesTreesThatCannotBeBuilt) {
  struct Case {
    const char* name;
    std::vector<GeomDescSource> records;
  } cases[] = {
      {"unknown kind", {{.kind = 9}}},
      {"unknown child kind", {{.kind = 5, .first = 1, .second = 2}, {.kind = 0}, {.kind = 9}}},
      {"missing child", {{.kind = 6, .first = 1}, {.kind = 0}}},
      {"cycle", {{.kind = 5, .first = 1, .second = 2}, {.kind = 0}, {.kind = 6, .first = 0, .second = 1}}},
      {"shared child", {{.kind = 5, .first = 1, .second = 1}, {.kind = 0}}},
  };
  // In the cycle case record 2 names the root as its child, so a walk without a check would not
  // end. A refusal must also fill in the reason.
  for (const Case& c : cases) {
    PlacedTree tree(c.records);
    const char* reason = nullptr;
    EXPECT_FALSE(tree.Valid(&reason)) << c.name;
    EXPECT_NE(reason, nullptr) << c.name;
  }
  // A chain of sweeps ending in a point, each sweep's second child a point beside it.
  auto chain = [](int sweeps) {
    std::vector<GeomDescSource> records;
    // For two sweeps, record 0 has children 1 and 3 and record 1 has children 2 and 4; records 2
    // to 4 are the points. No child is shared, so depth is the one thing under test.
    for (int i = 0; i < sweeps; ++i) records.push_back({.kind = 5, .first = i + 1, .second = sweeps + 1 + i});
    for (int i = 0; i <= sweeps; ++i) records.push_back({.kind = 4});
    return records;
  };
  // The last point adds a level below the sweeps, so one sweep fewer than the limit is the deepest
  // tree accepted.
  PlacedTree deepest(chain(kMaxGeomDescDepth - 1));
  EXPECT_TRUE(deepest.Valid());
  EXPECT_NE(BuildGeom(deepest.Root()), nullptr);
  PlacedTree tooDeep(chain(kMaxGeomDescDepth));
  EXPECT_FALSE(tooDeep.Valid());

  // A record past the end of its section.
  PlacedTree sphere(std::vector<GeomDescSource>{{.kind = 0}});
  // The size given is one byte short of the record, so even the root does not fit.
  EXPECT_FALSE(ValidateGeomDesc(sphere.Root(), sphere.layout.data(), sizeof(GeomDesc) - 1, nullptr));
}

// These trees go to BuildGeom without validation. An unknown child makes the whole result null
// instead of a sweep with an empty side.
TEST(GeomDescTest, BuildingUnknownKindsGivesNull) {
  PlacedTree unknown(std::vector<GeomDescSource>{{.kind = 9}});
  EXPECT_EQ(BuildGeom(unknown.Root()), nullptr);
  PlacedTree sweep({{.kind = 5, .first = 1, .second = 2}, {.kind = 0}, {.kind = 9}});
  EXPECT_EQ(BuildGeom(sweep.Root()), nullptr);
}

}  // namespace
}  // namespace zyn
