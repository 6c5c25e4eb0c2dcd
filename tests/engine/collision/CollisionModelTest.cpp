/*
 * Checks queries, corner placement and validation of static collision models. Random meshes pass
 * through the packer's writer into a placed layout, and query results are compared with a scan
 * over every triangle. Hand-built trees skip the writer, so malformed nodes can reach validation.
 * The walks follow the child distances and triangle ranges stored in the nodes, so broken ones
 * must be refused beforehand.
 */
#include "engine/collision/CollisionModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Quaternion.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/StaticMeshWriter.h"

namespace zyn {
namespace {

using vec::Make;

// Each triangle owns three vertices up to 3 from a centre within 50 of the origin, so no
// coordinate passes 53. About one in ten is disabled and each lies on one of four layers, which
// exercises both filters.
packer::StaticMeshSource RandomMesh(uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> place(-50, 50), size(-3, 3);
  std::uniform_int_distribution<int> layer(0, 3), disabled(0, 9);
  packer::StaticMeshSource mesh;
  for (int i = 0; i < count; ++i) {
    const float x = place(rng), y = place(rng), z = place(rng);
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int k = 0; k < 3; ++k) mesh.vertices.push_back({x + size(rng), y + size(rng), z + size(rng)});
    mesh.triangles.push_back({{first, first + 1, first + 2},
                              static_cast<uint8_t>(disabled(rng) == 0 ? MeshTriangle::kDisabled : 0),
                              static_cast<uint8_t>(1u << layer(rng))});
  }
  return mesh;
}

// The bounds are relative to the offset: -60 to 60 covers RandomMesh's 53 although the item sits
// near x = 100. The model is held by pointer and must outlive the item.
StaticCollisionItem ItemOf(const CollisionModel& model, uint16_t flags = 0) {
  StaticCollisionItem item{};
  item.placement.SetIdentity();
  item.offset = Make(100, 0, 0);
  item.boundsMinimum = Make(-60, -60, -60);
  item.boundsMaximum = Make(60, 60, 60);
  item.model = &model;
  item.flags = flags;
  return item;
}

Aabb TriangleBox(const Vector3 (&v)[3]) {
  return {vec::Min(vec::Min(v[0], v[1]), v[2]), vec::Max(vec::Max(v[0], v[1]), v[2])};
}

TEST(CollisionModelTest, TriangleQueriesMatchBruteForce) {
  for (bool quantised : {false, true}) {
    packer::StaticMeshSource mesh = RandomMesh(1, 600);
    mesh.quantised = quantised;
    mesh.leafSize = 1;  // each leaf's box is its triangle's: the query is exact
    test::PlacedLayout placed(packer::WriteStaticMesh(mesh));
    const CollisionModel& model = *placed.As<CollisionModel>(0);
    ASSERT_TRUE(ValidateCollisionModel(model, nullptr));
    const StaticCollisionItem item = ItemOf(model);
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> place(-50, 50);
    for (int round = 0; round < 40; ++round) {
      const uint8_t layers = static_cast<uint8_t>(1 + round % 15);
      const Vector3 low = vec::Add(item.offset, Make(place(rng), place(rng), place(rng)));
      const Aabb box{low, vec::Add(low, Make(15, 15, 15))};
      // Adding the offset rounds the floats, so the scan's box is taken back from the rounded one,
      // not from the random numbers.
      const Aabb local{vec::Sub(box.minimum, item.offset), vec::Sub(box.maximum, item.offset)};
      std::set<uint32_t> expected;
      for (uint32_t i = 0; i < model.triangleCount; ++i) {
        const MeshTriangle& t = model.triangles.Get()[i];
        Vector3 v[3];
        GetTriangleVertices(v, model, i);
        if ((t.layerMask & layers) != 0 && (t.flags & MeshTriangle::kDisabled) == 0 && TriangleBox(v).Touches(local)) {
          expected.insert(i);
        }
      }
      std::vector<uint32_t> found(model.triangleCount);
      const uint32_t count = StaticCollisionItem::QueryTriangles(item, found.data(), model.triangleCount, box, layers);
      EXPECT_EQ(std::set<uint32_t>(found.begin(), found.begin() + count), expected);
      if (expected.size() > 2) {
        // With room for two, the result is the number written, not the number that match.
        EXPECT_EQ(StaticCollisionItem::QueryTriangles(item, found.data(), 2, box, layers), 2u);
      }
    }
  }
}

TEST(CollisionModelTest, BoxesOnlyTouchingTheBoundsStillWalk) {
  packer::StaticMeshSource mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.triangles = {{.vertices = {0, 1, 2}, .layerMask = 1}};
  test::PlacedLayout placed(packer::WriteStaticMesh(mesh));
  const CollisionModel& model = *placed.As<CollisionModel>(0);
  StaticCollisionItem item = ItemOf(model);
  item.offset = {};
  item.boundsMinimum = Make(0, 0, 0);
  item.boundsMaximum = Make(1, 1, 0);
  uint32_t found[4];
  // The boxes share only the corner (1, 1, 0). The triangle itself ends at x + y = 1, so the hit
  // shows that boxes are compared, touching included, not the triangle's surface.
  EXPECT_EQ(StaticCollisionItem::QueryTriangles(item, found, 4, Aabb{Make(1, 1, 0), Make(2, 2, 1)}, 1), 1u);
  EXPECT_EQ(StaticCollisionItem::QueryTriangles(item, found, 4, Aabb{Make(1, 1, 0), Make(2, 2, 1)}, 2), 0u);
}

TEST(CollisionModelTest, TransformedAndMirroredItemsPlaceTheirTriangles) {
  packer::StaticMeshSource mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  mesh.triangles = {{.vertices = {0, 1, 2}, .layerMask = 1}};
  for (bool quantised : {false, true}) {
    mesh.quantised = quantised;
    test::PlacedLayout placed(packer::WriteStaticMesh(mesh));
    const CollisionModel& model = *placed.As<CollisionModel>(0);
    Matrix turn;
    // The quarter turn and shift take (1, 0, 0) to (5, 1, 0) and (0, 2, 0) to (3, 0, 0).
    turn.FromQuaternionTranslation(Quaternion::FromAxisAngle(Make(0, 0, 1), 1.5707964f), Make(5, 0, 0));
    struct Case {
      uint16_t flags;
      Vector3 first, second;
    } cases[] = {
        {0, Make(0, 0, 0), Make(1, 0, 0)},
        {StaticCollisionItem::kMirrored, Make(0, 0, 0), Make(1, 0, 0)},
        {StaticCollisionItem::kTransformed, Make(5, 0, 0), Make(5, 1, 0)},
        {StaticCollisionItem::kTransformed | StaticCollisionItem::kMirrored, Make(5, 1, 0), Make(5, 0, 0)},
    };
    for (const Case& c : cases) {
      // Placement is set in every case but counts only with kTransformed, and kMirrored swaps the
      // first two corners only beside it. ItemOf's offset of 100 is absent from the expected
      // corners, so GetTriangle does not add it.
      StaticCollisionItem item = ItemOf(model, c.flags);
      item.placement = turn;
      Vector3 v[3];
      StaticCollisionItem::GetTriangle(item, v, 0);
      EXPECT_NEAR(v[0].x, c.first.x, 1e-3f) << c.flags;
      EXPECT_NEAR(v[0].y, c.first.y, 1e-3f) << c.flags;
      EXPECT_NEAR(v[1].x, c.second.x, 1e-3f) << c.flags;
      EXPECT_NEAR(v[1].y, c.second.y, 1e-3f) << c.flags;
    }
    // A transformed item is queried in its model's frame, within its placed bounds.
    StaticCollisionItem item = ItemOf(model, StaticCollisionItem::kTransformed);
    item.placement = turn;
    item.offset = {};
    item.boundsMinimum = Make(3, 0, 0);
    item.boundsMaximum = Make(5, 1, 0);
    uint32_t found[2];
    // In the model's frame this box spans x 0.2 to 0.4 and y 0.5 to 1.5, which meets the
    // triangle's box of 1 by 2.
    EXPECT_EQ(StaticCollisionItem::QueryTriangles(item, found, 2, Aabb{Make(3.5f, 0.2f, -1), Make(4.5f, 0.4f, 1)}, 1),
              1u);
    // This box would meet the unplaced triangle, but the placed bounds begin at x = 3.
    EXPECT_EQ(StaticCollisionItem::QueryTriangles(item, found, 2, Aabb{Make(0.5f, 0.2f, -1), Make(0.8f, 0.4f, 1)}, 1),
              0u);
  }
}

/// A model over one triangle whose tree the test lays out by hand.
struct HandModel {
  std::vector<MeshTriangle> triangles{MeshTriangle{{0, 1, 2}, 0, 1, {}}};
  std::vector<float> vertices{0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<TriangleTreeNode> nodes;
  CollisionModel model{};

  // Call this after the last change to the vectors, on the object that will be used: the record
  // points into this object's own storage, which growing or copying a vector leaves behind.
  const CollisionModel& Model() {
    model.triangleCount = static_cast<uint32_t>(triangles.size());
    model.triangles = triangles.data();
    model.vertexCount = static_cast<uint32_t>(vertices.size() / 3);
    model.floatVertices = vertices.data();
    model.nodeCount = static_cast<uint32_t>(nodes.size());
    model.nodes = nodes.data();
    return model;
  }
};

// The low 8 bits hold the triangle count, the rest the first triangle. A count of 0 marks an inner
// node, whose upper bits give the distance from itself to its second child; its first child is the
// next node.
TriangleTreeNode Leaf(uint32_t first, uint32_t count) { return {{0, 0, 0}, {1, 1, 0}, (first << 8) | count}; }
TriangleTreeNode Inner(uint32_t distance) { return {{0, 0, 0}, {1, 1, 0}, distance << 8}; }

TEST(CollisionModelTest, ValidationRefusesModelsTheWalksCannotTrust) {
  struct Case {
    const char* name;
    std::vector<TriangleTreeNode> nodes;
    uint32_t badVertex;
  } cases[] = {
      {"vertex index past the count", {Leaf(0, 1)}, 3},
      {"leaf past the triangles", {Leaf(0, 2)}, 0},
      {"second child past the array", {Inner(3), Leaf(0, 1), Leaf(0, 1)}, 0},
      {"second child equal to the first", {Inner(1), Leaf(0, 1)}, 0},
      {"second child inside the first subtree", {Inner(2), Inner(2), Leaf(0, 1), Leaf(0, 1), Leaf(0, 1)}, 0},
  };
  // Inner(3) at node 0 of three names node 3, one past the end. In the last case the root's second
  // child is node 2, which is already node 1's first child.
  for (const Case& c : cases) {
    HandModel hand;
    hand.nodes = c.nodes;
    if (c.badVertex != 0) hand.triangles[0].vertices[2] = c.badVertex;
    const char* reason = nullptr;
    EXPECT_FALSE(ValidateCollisionModel(hand.Model(), &reason)) << c.name;
    EXPECT_NE(reason, nullptr) << c.name;
  }
  HandModel good;
  // The root's children are nodes 1 and 4, and node 1's are 2 and 3. Leaves may share a triangle.
  good.nodes = {Inner(4), Inner(2), Leaf(0, 1), Leaf(0, 1), Leaf(0, 1)};
  EXPECT_TRUE(ValidateCollisionModel(good.Model(), nullptr));
}

TEST(CollisionModelTest, TreesNeedingMoreThanTheWalksStackAreRefused) {
  // Every level leaves its leaf pending while the walk goes down the second child.
  auto ladder = [](uint32_t levels) {
    HandModel hand;
    for (uint32_t i = 0; i < levels; ++i) {
      hand.nodes.push_back(Inner(2));
      hand.nodes.push_back(Leaf(0, 1));
    }
    hand.nodes.push_back(Leaf(0, 1));
    return hand;
  };
  HandModel fits = ladder(1000);
  EXPECT_TRUE(ValidateCollisionModel(fits.Model(), nullptr));
  StaticCollisionItem item = ItemOf(fits.Model());
  item.offset = {};
  std::vector<uint32_t> found(2000);
  // All 1001 leaves name triangle 0, so its index is written 1001 times: the query does not remove
  // duplicates.
  EXPECT_EQ(StaticCollisionItem::QueryTriangles(item, found.data(), 2000, Aabb{Make(0, 0, 0), Make(1, 1, 1)}, 1), 1001u);
  HandModel deep = ladder(1100);
  EXPECT_FALSE(ValidateCollisionModel(deep.Model(), nullptr));
}

}  // namespace
}  // namespace zyn
