// The packer's static-item builder read back through the engine: its bounds are the placed
// corners the engine's triangle fetch gives, and the collision world finds, casts against
// and filters its items where the placement puts them.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn {
namespace {

Vector3 ItemPoint(float x, float y, float z) { return vec::Make(x, y, z); }

/// Two walls at x = 5 and x = 7 facing -x, 4 high and wide.
packer::StaticMeshSource TwoWalls() {
  packer::StaticMeshSource mesh;
  test::AddWallFacingMinusX(&mesh, 5.0f, 2.0f);
  test::AddWallFacingMinusX(&mesh, 7.0f, 2.0f);
  return mesh;
}

/// A quarter turn about z (x goes to y) and a lift of 1 along z.
Matrix QuarterTurnUp() {
  Matrix m;
  m.Build(ItemPoint(0, 1, 0), ItemPoint(-1, 0, 0), ItemPoint(0, 0, 1), ItemPoint(0, 0, 1));
  return m;
}

bool SameBits(const Vector3& a, const Vector3& b) {
  return std::memcmp(&a.x, &b.x, 3 * sizeof(float)) == 0;
}

TEST(StaticItemBuilderTest, BoundsAreThePlacedCornersTheEngineFetches) {
  struct Case {
    const char* name;
    bool transformed, mirrored, quantised;
  };
  const Case cases[] = {
      {"plain", false, false, false},
      {"transformed", true, false, false},
      {"mirrored and transformed", true, true, false},
      {"quantised and transformed", true, false, true},
  };
  for (const Case& c : cases) {
    packer::StaticItemSource source;
    source.mesh = TwoWalls();
    source.mesh.vertices.push_back({0.4f, 0.6f, -2.6f});  // rounds differently when quantised
    source.mesh.triangles.push_back({{0, 1, 8}, 0, 0xff});
    source.mesh.quantised = c.quantised;
    source.offset = ItemPoint(100, -3, 2);
    source.placement = QuarterTurnUp();
    source.transformed = c.transformed;
    source.mirrored = c.mirrored;
    test::StaticItemFixture fixture(source);
    const StaticCollisionItem& item = fixture.item;
    ASSERT_TRUE(ValidateCollisionModel(*item.model, nullptr)) << c.name;
    EXPECT_EQ((item.flags & StaticCollisionItem::kTransformed) != 0, c.transformed) << c.name;
    EXPECT_EQ((item.flags & StaticCollisionItem::kMirrored) != 0, c.mirrored) << c.name;
    Vector3 low = ItemPoint(kMaxFloat, kMaxFloat, kMaxFloat), high = vec::Neg(low);
    for (uint32_t t = 0; t < item.model->triangleCount; ++t) {
      Vector3 corners[3];
      StaticCollisionItem::GetTriangle(item, corners, t);
      for (const Vector3& corner : corners) {
        low = vec::Min(low, corner);
        high = vec::Max(high, corner);
      }
    }
    EXPECT_TRUE(SameBits(item.boundsMinimum, low)) << c.name;
    EXPECT_TRUE(SameBits(item.boundsMaximum, high)) << c.name;
    EXPECT_TRUE(SameBits(item.offset, source.offset)) << c.name;
  }
}

TEST(StaticItemBuilderTest, TheWorldFindsAndCastsAgainstItemsWherePlaced) {
  packer::StaticItemSource source;
  source.mesh = TwoWalls();
  source.offset = ItemPoint(100, 0, 0);
  source.placement = QuarterTurnUp();
  source.transformed = true;
  test::StaticItemFixture fixture(source);
  CollisionWorld world({4, 4, 8});
  ASSERT_TRUE(world.AddStaticItem(fixture.item));
  world.GetBroadPhase().Update();
  StaticCollisionItem* found[2];
  // Turned, the walls stand across y at 5 and 7 beside the offset; nothing is left along x.
  EXPECT_EQ(world.QueryStaticItems(ItemPoint(99, 4.5f, 0), ItemPoint(101, 5.5f, 2), found, 2), 1u);
  EXPECT_EQ(world.QueryStaticItems(ItemPoint(104, -1, 0), ItemPoint(108, 1, 2), found, 2), 0u);
  const uint32_t flags = rayflags::kEnabled | 0x2;
  RayHit hit;
  ASSERT_TRUE(world.RayCast(flags, ItemPoint(100, 0, 1), ItemPoint(100, 10, 1), &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitStatic);
  EXPECT_EQ(hit.staticItem, &fixture.item);
  EXPECT_NEAR(hit.fraction, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);  // the normal is normalised by an estimate
  EXPECT_FALSE(world.RayCast(flags, ItemPoint(100, 0, 1), ItemPoint(110, 0, 1), &hit, nullptr, nullptr));
}

bool ModelWords(const StaticCollisionItem& item, uint32_t flags) { return StaticRayFilterAllows(*item.model, flags); }

TEST(StaticItemBuilderTest, TheModelWordsReachTheStaticFilterAndBadModelsStayOut) {
  CollisionWorld world({4, 4, 8});
  world.SetStaticFilter(&ModelWords);
  packer::StaticMeshSource guarded = TwoWalls();
  guarded.filterByte = 0x40;  // casts need ray bit 29
  test::StaticItemFixture item(guarded);
  packer::StaticMeshSource disabled = TwoWalls();
  disabled.modelFlags = 0x2;
  test::StaticItemFixture off(disabled, ItemPoint(0, 0, 10));
  // A model spoiled after packing: a corner past the vertex array.
  test::StaticItemFixture bad(TwoWalls(), ItemPoint(0, 0, 20));
  const_cast<MeshTriangle*>(bad.item.model->triangles.Get())[0].vertices[2] = 99;
  ASSERT_TRUE(world.AddStaticItem(item.item));
  ASSERT_TRUE(world.AddStaticItem(off.item));
  EXPECT_FALSE(world.AddStaticItem(bad.item));
  world.GetBroadPhase().Update();
  RayHit hit;
  EXPECT_FALSE(world.RayCast(rayflags::kEnabled | 0x2, ItemPoint(0, 0, 0), ItemPoint(10, 0, 0), &hit, nullptr, nullptr));
  ASSERT_TRUE(world.RayCast(rayflags::kEnabled | 0x20000000, ItemPoint(0, 0, 0), ItemPoint(10, 0, 0), &hit, nullptr, nullptr));
  EXPECT_NEAR(hit.fraction, 0.5f, 1e-5f);
  // The switched-off model is never hit, whatever the flags.
  EXPECT_FALSE(world.RayCast(rayflags::kEnabled | 0x20000000, ItemPoint(0, 0, 10), ItemPoint(10, 0, 10), &hit, nullptr, nullptr));
}

}  // namespace
}  // namespace zyn
