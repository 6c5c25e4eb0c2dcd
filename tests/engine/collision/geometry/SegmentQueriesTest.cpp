/*
 * Compares segment casts and sweeps with answers found more simply: triangle by triangle for
 * meshes, by hand for single shapes and small scenes. The mesh builders feed StaticItemFixture,
 * whose item is cast and checked against BruteNearest or a plain loop over its triangles. Other
 * tests put items or entries in a broad phase, call Update, and then query it with and without
 * filters. Fractions run from 0 at the segment's start to 1 at its end.
 */
#include "engine/collision/geometry/SegmentQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionEntryPool.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/broadphase/StaticItemCasts.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn {
namespace {

using vec::Make;

constexpr Quaternion kUnturned = {0, 0, 0, 1};

// Builds `count` triangles that share no vertices. About one in ten is disabled and each lies on
// one of three layers (mask 1, 2 or 4), so a cast that ignored either rule could return a triangle
// the brute-force search skips. A fixed seed makes a failing ray repeatable.
packer::StaticMeshSource RandomSoup(uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> place(-20, 20), corner(-4, 4);
  std::uniform_int_distribution<int> layer(0, 2), disabled(0, 9);
  packer::StaticMeshSource mesh;
  mesh.leafSize = 3;
  for (int i = 0; i < count; ++i) {
    const float x = place(rng), y = place(rng), z = place(rng);
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int k = 0; k < 3; ++k) mesh.vertices.push_back({x + corner(rng), y + corner(rng), z + corner(rng)});
    mesh.triangles.push_back({{first, first + 1, first + 2},
                              static_cast<uint8_t>(disabled(rng) == 0 ? MeshTriangle::kDisabled : 0),
                              static_cast<uint8_t>(1u << layer(rng))});
  }
  return mesh;
}

/// The nearest front-face hit over every triangle the mask sees, as the walk must find it.
float BruteNearest(const StaticCollisionItem& item, const Vector3& start, const Vector3& end, uint8_t layers,
                   const MeshTriangle** triangle) {
  float best = 1.0f;
  *triangle = nullptr;
  // Triangle corners are relative to the item's offset, so the start is moved into that frame; the
  // direction is a difference of two points and needs no shift.
  const Vector3 from = vec::Sub(start, item.offset);
  for (uint32_t i = 0; i < item.model->triangleCount; ++i) {
    const MeshTriangle& t = item.model->triangles.Get()[i];
    if ((t.layerMask & layers) == 0 || (t.flags & MeshTriangle::kDisabled) != 0) continue;
    Vector3 c[3], normal;
    StaticCollisionItem::GetTriangle(item, c, i);
    // Starts from the best fraction so far; the strict comparison below keeps the earlier triangle
    // when two are hit at the same fraction.
    float f = best;
    if (RayTriangle(&f, &normal, from, vec::Sub(end, start), c[0], c[1], c[2]) == kRayHit && f < best) {
      best = f;
      *triangle = &t;
    }
  }
  return best;
}

TEST(SegmentQueriesTest, ItemCastsFindTheNearestTriangleOfPlainAndPlacedItems) {
  Matrix turn;
  turn.FromQuaternion(Quaternion::FromAxisAngle(vec::FastNormalized(Make(0.3f, 1, 0.2f)), 0.9f));
  turn.m[3][0] = 3.0f;
  turn.m[3][1] = -2.0f;
  struct Case {
    uint16_t flags;
    const Matrix* placement;
  };
  // The same soup is cast plain, placed by a rotation and translation, and placed with the
  // mirrored flag as well.
  for (const Case& c : {Case{0, nullptr}, Case{StaticCollisionItem::kTransformed, &turn},
                        Case{StaticCollisionItem::kTransformed | StaticCollisionItem::kMirrored, &turn}}) {
    const test::StaticItemFixture fixture(RandomSoup(4, 300), Make(50, 0, 0), c.flags, c.placement);
    ASSERT_TRUE(ValidateCollisionModel(fixture.model(), nullptr));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-30, 30);
    int hits = 0;
    for (int ray = 0; ray < 300; ++ray) {
      const Vector3 start = vec::Add(fixture.item.offset, Make(place(rng), place(rng), place(rng)));
      const Vector3 end = vec::Add(fixture.item.offset, Make(place(rng), place(rng), place(rng)));
      // Cycles through the non-empty masks of the soup's three layers: ray 0 gives 1, ray 6 gives
      // 7, and ray 7 starts again at 1.
      const uint8_t layers = static_cast<uint8_t>(1 + ray % 7);
      const MeshTriangle* expected;
      const float nearest = BruteNearest(fixture.item, start, end, layers, &expected);
      float fraction = 1.0f;
      Vector3 point, normal;
      const MeshTriangle* found =
          StaticCollisionItem::RayCast(fixture.item, &point, &normal, &fraction, start, end, layers);
      ASSERT_EQ(found, expected) << "ray " << ray << " flags " << c.flags;
      if (found == nullptr) continue;
      ++hits;
      EXPECT_FLOAT_EQ(fraction, nearest);
      EXPECT_NEAR(point.x, start.x + (end.x - start.x) * nearest, 1e-3f);
      EXPECT_LT(Dot3(normal, vec::Sub(end, start)), 0.0f);
    }
    EXPECT_GT(hits, 30);
  }
}

/// Two bumpy height fields of `cells` x `cells` squares, one 2.5 above the other, two
/// triangles a square, facing up.
packer::StaticMeshSource StackedHeightFields(int cells, uint32_t leafSize) {
  constexpr int kFields = 2;
  constexpr float kFieldGap = 2.5f;
  packer::StaticMeshSource mesh;
  mesh.leafSize = leafSize;
  for (int field = 0; field < kFields; ++field) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= cells; ++j) {
      for (int i = 0; i <= cells; ++i) {
        const float x = static_cast<float>(i), y = static_cast<float>(j);
        // The bumps stay within 1.2 of each field's base height, so the lower field reaches at
        // most 1.2, the upper one starts no lower than 1.3, and the two never meet.
        mesh.vertices.push_back(
            {x, y, kFieldGap * field + 1.0f * std::sin(x * 0.37f) * std::cos(y * 0.29f) + 0.2f * std::sin(x + y)});
      }
    }
    // Vertices are stored row by row, cells + 1 to a row: for 32 cells, at(1, 2) is first + 2 * 33
    // + 1 = first + 67.
    const auto at = [first, cells](int i, int j) { return first + static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run
        // counter-clockwise seen from above, which makes them face up. Reversing the order would
        // hide them from rays coming down.
        mesh.triangles.push_back({{at(i, j), at(i + 1, j), at(i + 1, j + 1)}});
        mesh.triangles.push_back({{at(i, j), at(i + 1, j + 1), at(i, j + 1)}});
      }
    }
  }
  return mesh;
}

// Makes two checks per ray on 4096 triangles: the nearest hit against BruteNearest, and the full
// hit list against a loop over the triangles. The leaf size changes how the same mesh is split
// into a tree, which must not change an answer.
TEST(SegmentQueriesTest, WalksOverDeepTreesAnswerAsTestingEveryTriangle) {
  constexpr int kCells = 32;
  for (const uint32_t leafSize : {1u, 2u, 4u, 9u}) {
    const test::StaticItemFixture fixture(StackedHeightFields(kCells, leafSize));
    ASSERT_TRUE(ValidateCollisionModel(fixture.model(), nullptr));
    std::mt19937 rng(leafSize);
    std::uniform_real_distribution<float> place(0.0f, kCells), unit(-1.0f, 1.0f), length(1.0f, 40.0f);
    int hits = 0, crossings = 0;
    for (int ray = 0; ray < 300; ++ray) {
      const Vector3 start = Make(place(rng), place(rng), 5.0f + 2.0f * unit(rng));
      const Vector3 direction = vec::FastNormalized(Make(unit(rng), unit(rng), unit(rng) - 0.5f));
      const Vector3 end = vec::Add(start, vec::Scale(direction, length(rng)));
      const MeshTriangle* expected;
      const float nearest = BruteNearest(fixture.item, start, end, 0xff, &expected);
      float fraction = 1.0f;
      const MeshTriangle* found = StaticCollisionItem::RayCast(fixture.item, nullptr, nullptr, &fraction, start, end, 0xff);
      ASSERT_EQ(found, expected) << "leaf size " << leafSize << " ray " << ray;
      if (found != nullptr) {
        ++hits;
        EXPECT_EQ(fraction, nearest);
      }
      // Every hit, as the triangles tested one by one.
      std::vector<const MeshTriangle*> every;
      for (uint32_t i = 0; i < fixture.model().triangleCount; ++i) {
        Vector3 c[3], normal;
        StaticCollisionItem::GetTriangle(fixture.item, c, i);
        // Set back to 1 for each triangle, so that a near hit does not cut off a farther one. The
        // start is used without subtracting an offset, unlike in BruteNearest, so this loop fits
        // an item at offset zero.
        float f = 1.0f;
        if (RayTriangle(&f, &normal, start, vec::Sub(end, start), c[0], c[1], c[2]) == kRayHit) {
          every.push_back(&fixture.model().triangles.Get()[i]);
        }
      }
      TriangleHit listed[64];
      const uint32_t count = StaticCollisionItem::RayCastAll(fixture.item, 0xff, listed, 64, start, end);
      std::vector<const MeshTriangle*> walked;
      for (uint32_t i = 0; i < count; ++i) walked.push_back(listed[i].triangle);
      // The walk may list triangles in another order than the mesh does. Sorting by address
      // restores mesh order, in which `every` was already gathered.
      std::sort(walked.begin(), walked.end());
      EXPECT_EQ(walked, every) << "leaf size " << leafSize << " ray " << ray;
      crossings += every.size() > 1;
    }
    EXPECT_GT(hits, 100);
    // Rays with two or more hits must occur, or the full list would show little beyond the
    // nearest-hit check.
    EXPECT_GT(crossings, 20);
  }
}

TEST(SegmentQueriesTest, AllHitsStopAtTheListsCapacity) {
  packer::StaticMeshSource mesh;
  for (int i = 1; i <= 6; ++i) test::AddWallFacingMinusX(&mesh, static_cast<float>(i), 2.0f);
  mesh.leafSize = 2;
  const test::StaticItemFixture fixture(mesh);
  TriangleHit hits[8];
  const Vector3 start = Make(0, 0.5f, 0.25f), end = Make(10, 0.5f, 0.25f);
  EXPECT_EQ(StaticCollisionItem::RayCastAll(fixture.item, 0xff, hits, 8, start, end), 6u);
  // Six walls at fractions 0.1 to 0.6 do not fit into four places, so the count stops at the
  // capacity. Which four are listed is left open: the loop below accepts fractions between 0 and
  // 0.7.
  EXPECT_EQ(StaticCollisionItem::RayCastAll(fixture.item, 0xff, hits, 4, start, end), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(hits[i].fraction, 0.0f);
    EXPECT_LT(hits[i].fraction, 0.7f);
  }
  // Seen from behind, the walls are not there.
  EXPECT_EQ(StaticCollisionItem::RayCastAll(fixture.item, 0xff, hits, 8, end, start), 0u);
}

TEST(SegmentQueriesTest, SweepsTouchFrontFacesOnly) {
  packer::StaticMeshSource mesh;
  test::AddWallFacingMinusX(&mesh, 5.0f, 3.0f);
  const test::StaticItemFixture fixture(mesh, Make(10, 0, 0));
  GeomSphere ball(Vector3{}, 1.0f);
  ball.position = Make(10, 0, 0);
  float fraction = 1.0f;
  Vector3 point, normal;
  // The ball's origin moves from x = 10 to x = 20: it touches the wall (x = 15) at 14.
  const MeshTriangle* hit = StaticCollisionItem::SweepGeom(fixture.item, &point, &normal, &fraction, Make(10, 0, 0),
                                                           Make(20, 0, 0), ball, 0xff);
  ASSERT_NE(hit, nullptr);
  // (14 - 10) / 10: the fraction follows the ball's centre, while the point lies on the wall, one
  // radius further on.
  EXPECT_NEAR(fraction, 0.4f, 0.02f);
  EXPECT_NEAR(point.x, 15.0f, 0.05f);
  // Moving away from the front (from behind the wall) never hits.
  fraction = 1.0f;
  // As before the first sweep, the ball is put at the start that is passed to SweepGeom. The
  // fraction went back to 1 because the hit above left about 0.4 in it.
  ball.position = Make(20, 0, 0);
  EXPECT_EQ(StaticCollisionItem::SweepGeom(fixture.item, &point, &normal, &fraction, Make(20, 0, 0), Make(10, 0, 0),
                                           ball, 0xff),
            nullptr);
}

/// A broad phase holding items; the item filter counts its calls and refuses one item.
struct StaticScene {
  // Walls at x = 4, 8 and 12 become separate items. The fixtures are held by pointer so that an
  // item's address, which queries hand back in staticItem, stays put when the vector grows. Items
  // go in before Update, and queries follow it.
  StaticScene() : broadPhase({0, 0, 16}) {
    for (float x : {4.0f, 8.0f, 12.0f}) {
      packer::StaticMeshSource mesh;
      test::AddWallFacingMinusX(&mesh, x, 3.0f);
      fixtures.push_back(std::make_unique<test::StaticItemFixture>(mesh));
    }
    for (auto& fixture : fixtures) broadPhase.AddStaticItem(fixture->item);
    broadPhase.Update();
  }

  // Static, so that it can serve as a plain function pointer; the scene comes back through the
  // untyped word. Returning true accepts the item, and while `refused` is null nothing is refused.
  static bool Refuse(StaticCollisionItem* item, void* word) {
    auto* scene = static_cast<StaticScene*>(word);
    ++scene->asked;
    return item != scene->refused;
  }

  BroadPhase broadPhase;
  std::vector<std::unique_ptr<test::StaticItemFixture>> fixtures;
  StaticCollisionItem* refused = nullptr;
  int asked = 0;
};

TEST(SegmentQueriesTest, StaticQueriesTakeTheNearestAcceptedItem) {
  StaticScene scene;
  RayHit hit{};
  const StaticSegmentFilter all{};
  ASSERT_TRUE(QueryStaticSegment(scene.broadPhase, &hit, Make(0, 0, 0), Make(20, 0, 0), all, nullptr));
  EXPECT_EQ(hit.staticItem, &scene.fixtures[0]->item);
  EXPECT_FLOAT_EQ(hit.fraction, 0.2f);
  EXPECT_FLOAT_EQ(hit.point.x, 4.0f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NE(hit.primitive, nullptr);
  // A refused item is passed over even though the segment crosses it.
  scene.refused = &scene.fixtures[0]->item;
  const StaticSegmentFilter refusing{&StaticScene::Refuse, &scene, 0xff};
  hit = {};
  ASSERT_TRUE(QueryStaticSegment(scene.broadPhase, &hit, Make(0, 0, 0), Make(20, 0, 0), refusing, nullptr));
  EXPECT_EQ(hit.staticItem, &scene.fixtures[1]->item);
  EXPECT_FLOAT_EQ(hit.fraction, 0.4f);
  // The refused first wall and the accepted second one must both have been asked about; the third
  // may or may not be.
  EXPECT_GE(scene.asked, 2);
  // Layers the walls are not on see nothing; a miss leaves the hit alone.
  hit = {};
  // No real fraction is 7, so finding it again shows that the miss wrote nothing here.
  hit.fraction = 7.0f;
  EXPECT_FALSE(QueryStaticSegment(scene.broadPhase, &hit, Make(0, 0, 0), Make(20, 0, 0), StaticSegmentFilter{nullptr, nullptr, 0},
                                  nullptr));
  EXPECT_EQ(hit.fraction, 7.0f);
  // A sweep stops where the ball touches the first wall.
  GeomSphere ball(Vector3{}, 1.0f);
  // With radius 1 the ball meets the wall at x = 4 when its centre is at 3, hence 3 / 20 = 0.15.
  // The 7 still in the hit is no limit for the query, which overwrites it.
  ASSERT_TRUE(QueryStaticSegment(scene.broadPhase, &hit, Make(0, 0, 0), Make(20, 0, 0), all, &ball));
  EXPECT_EQ(hit.staticItem, &scene.fixtures[0]->item);
  EXPECT_NEAR(hit.fraction, 0.15f, 0.01f);
}

CollisionGeomEntry MakeEntry(CollisionEntryType type) {
  CollisionGeomEntry entry{};
  entry.type = type;
  entry.flags = CollisionGeomEntry::kNewFlags;
  entry.orientation = kUnturned;
  return entry;
}

TEST(SegmentQueriesTest, EntryCastsByType) {
  CollisionGeomEntry sphere = MakeEntry(kEntrySphere);
  sphere.position = Make(5, 0, 0);
  sphere.radius = 1.0f;
  CollisionGeomEntry box = MakeEntry(kEntryBox);
  box.position = Make(5, 0, 0);
  box.size = Make(2, 2, 2);
  CollisionGeomEntry capsule = MakeEntry(kEntryCapsule);
  capsule.position = Make(5, 0, 0);
  capsule.radius = 1.0f;
  capsule.length = 4.0f;
  CollisionGeomEntry plane = MakeEntry(kEntryPlane);
  plane.size = {-1, 0, 0, -4};  // normal -x, offset -4: the plane x = 4
  // The cube is given by half sizes and the box entry above by whole ones, so 1 here and 2 there
  // both put the near face at x = 4.
  GeomBox cube(Make(1, 1, 1));
  CollisionGeomEntry convex = MakeEntry(kEntryConvex);
  convex.position = Make(5, 0, 0);
  convex.geometry = &cube;
  struct Case {
    const char* name;
    const CollisionGeomEntry* entry;
    Vector3 start;
    Vector3 end;
    bool hits;
    float fraction;
  };
  // The capsule's axis runs along z with 4 between its ball centres, so its top is at 2 + 1 = 3
  // and a ray from z = 10 to 0 meets it at 0.7. The side ray meets y = -1 after 9 of its 20 units,
  // at 0.45. A start inside a sphere, box or capsule counts as no hit.
  const Case cases[] = {
      {"sphere", &sphere, Make(0, 0, 0), Make(10, 0, 0), true, 0.4f},
      {"sphere from inside", &sphere, Make(5, 0, 0), Make(10, 0, 0), false, 0},
      {"box", &box, Make(0, 0.5f, 0), Make(10, 0.5f, 0), true, 0.4f},
      {"box from inside", &box, Make(5, 0, 0), Make(10, 0, 0), false, 0},
      {"capsule side", &capsule, Make(5, -10, 1.5f), Make(5, 10, 1.5f), true, 0.45f},
      {"capsule end", &capsule, Make(5, 0, 10), Make(5, 0, 0), true, 0.7f},
      {"capsule from inside", &capsule, Make(5, 0, 2), Make(5, 10, 2), false, 0},
      {"plane", &plane, Make(0, 0, 0), Make(10, 0, 0), true, 0.4f},
      {"plane, parallel", &plane, Make(0, 0, 0), Make(0, 10, 0), false, 0},
      {"convex", &convex, Make(0, 0.2f, 0.1f), Make(10, 0.2f, 0.1f), true, 0.4f},
      {"convex beside", &convex, Make(0, 3, 0), Make(10, 3, 0), false, 0},
  };
  for (const Case& c : cases) {
    float best = 1.0f;
    Vector3 normal{};
    EXPECT_EQ(RayCastEntry(&best, &normal, c.start, vec::Sub(c.end, c.start), *c.entry), c.hits) << c.name;
    if (c.hits) {
      EXPECT_NEAR(best, c.fraction, 0.01f) << c.name;
      EXPECT_LT(Dot3(normal, vec::Sub(c.end, c.start)), 0.0f) << c.name;
      // A hit no nearer than the best so far is ignored.
      float nearer = best * 0.5f;
      EXPECT_FALSE(RayCastEntry(&nearer, &normal, c.start, vec::Sub(c.end, c.start), *c.entry)) << c.name;
    }
  }
}

bool RefuseSecond(CollisionGeomEntry* entry, void* word) { return entry != word; }

TEST(SegmentQueriesTest, DynamicQueriesHonourTheFlagAndBothFilters) {
  BroadPhase broadPhase({8, 0, 0});
  CollisionEntryPool pool(4);
  // Sized once, because the broad phase is given the elements by reference and hits point back at
  // them; growing the vector later could move them.
  std::vector<CollisionGeomEntry> spheres(3, MakeEntry(kEntrySphere));
  for (int i = 0; i < 3; ++i) {
    spheres[i].position = Make(4.0f + 4.0f * i, 0, 0);
    spheres[i].radius = 1.0f;
    broadPhase.AddEntry(spheres[i], spheres[i].ComputeBounds(), 0);
  }
  broadPhase.Update();
  RayHit hit{};
  ASSERT_TRUE(QueryDynamicSegment(broadPhase, pool, &hit, Make(0, 0, 0), Make(20, 0, 0), {}, nullptr));
  EXPECT_EQ(hit.entry, &spheres[0]);
  EXPECT_FLOAT_EQ(hit.fraction, 0.15f);
  EXPECT_FLOAT_EQ(hit.point.x, 3.0f);
  // Without the segment-query flag the first sphere is invisible.
  spheres[0].flags &= ~CollisionGeomEntry::kSegmentQueries;
  // No Update runs after the flag is cleared, so the query has to see the entry's current flags.
  ASSERT_TRUE(QueryDynamicSegment(broadPhase, pool, &hit, Make(0, 0, 0), Make(20, 0, 0), {}, nullptr));
  EXPECT_EQ(hit.entry, &spheres[1]);
  // The user filter refuses the second; the world filter would take any.
  DynamicSegmentFilter filter;
  filter.acceptEntry = [](CollisionGeomEntry*) { return true; };
  filter.acceptUser = &RefuseSecond;
  filter.userWord = &spheres[1];
  // The first sphere still lacks its flag and the user filter drops the second, which leaves the
  // third at x = 12.
  ASSERT_TRUE(QueryDynamicSegment(broadPhase, pool, &hit, Make(0, 0, 0), Make(20, 0, 0), filter, nullptr));
  EXPECT_EQ(hit.entry, &spheres[2]);
  // The user filter would still take the third sphere, yet one refusal is enough: both filters
  // must accept an entry.
  filter.acceptEntry = [](CollisionGeomEntry*) { return false; };
  hit = {};
  EXPECT_FALSE(QueryDynamicSegment(broadPhase, pool, &hit, Make(0, 0, 0), Make(20, 0, 0), filter, nullptr));
  EXPECT_EQ(hit.entry, nullptr);
}

}  // namespace
}  // namespace zyn
