/*
 * Tests the boxes of terrain nodes against sets of separating axes and against polytopes, where 0
 * means apart, 1 crossing and 2 inside. A set gathers axes with their bounds from explicit calls,
 * a frustum or a polytope, and Flatten copies it into a fixed block that the node tests read. The
 * block answers are compared with a plain float version, with sample points of the node and with a
 * second route to the same volume. Sets, frustums and polytopes take their storage from an arena,
 * so the allocator is assigned before they are filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/SeparatingAxisSet.h"
#include "engine/scene/culling/TerrainNode.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Dot;
using culling_test::V;
using zyn::SeparatingAxisBlock;
using zyn::SeparatingAxisSet;
using zyn::TerrainNode;
using zyn::Vector4;

/// The polytope flattened into 16-aligned storage.
std::vector<Vector4> WriteBlock(const zyn::Polytope& p) {
  std::vector<Vector4> block(p.FlattenedBytes() / sizeof(Vector4));
  p.Flatten(reinterpret_cast<zyn::PolytopeBlock*>(block.data()));
  return block;
}

// These are half axes: their lengths are the half sizes, so a unit vector gives a box 2 wide along
// it.
TerrainNode Node(const Vector4& centre, const Vector4& a, const Vector4& b, const Vector4& c) {
  TerrainNode node{};
  node.box = {{a, b, c}, centre};
  return node;
}

/// A random oriented box of half sizes up to size.
TerrainNode RandomNode(culling_test::Shapes& shapes, const Vector4& centre, float size) {
  Vector4 axes[3];
  shapes.HalfAxes(0.2f, size, axes);
  return Node(centre, axes[0], axes[1], axes[2]);
}

/// The axis-block test in plain floats, in the kernel's order.
int ReferenceAxisBlock(const SeparatingAxisBlock& block, const TerrainNode& node) {
  const zyn::OrientedBox& box = node.box;
  const float* c = &box.centre.x;
  // World box first: the node's reach along a world axis is the sum of its half axes' absolute
  // components there. The comparison is strict, so boxes that just touch pass on to the axis loop.
  for (int k = 0; k < 3; ++k) {
    const float d = std::abs(c[k] - (&block.centre.x)[k]);
    const float reach = ((std::abs((&box.axes[0].x)[k]) + std::abs((&box.axes[1].x)[k])) + std::abs((&box.axes[2].x)[k])) +
                        (&block.halfExtents.x)[k];
    if (reach < d) return 0;
  }
  bool inside = true;
  // The loop runs over pair lanes, two axes to an entry: axis 5 reads entry 2, lanes 2 and 3. With
  // pairCount 0 it is skipped, and the answer is 2 if the world boxes meet.
  for (uint32_t i = 0; i < 2 * block.pairCount; ++i) {
    const Vector4& axis = block.axes[i];
    const float centre = Dot(box.centre, axis);
    const float r = (std::abs(Dot(box.axes[0], axis)) + std::abs(Dot(box.axes[1], axis))) + std::abs(Dot(box.axes[2], axis));
    const float* pair = &block.pairs[i / 2].x + 2 * (i % 2);
    // Touching counts as apart: a node from 10 to 12 against bounds 0 to 10 gives 10 <= 10.
    // Reaching a bound from within still counts as inside on the next line.
    if (centre + r <= pair[0] || pair[1] <= centre - r) return 0;
    inside = inside && pair[0] <= centre - r && centre + r <= pair[1];
  }
  return inside ? 2 : 1;
}

// Normals point outwards, so a positive margin admits points slightly outside and a negative one
// demands that they lie that far inside.
bool InsideFrustum(const zyn::Frustum& f, const Vector4& p, float margin) {
  for (uint32_t i = 0; i < f.planes.count; ++i) {
    if (Dot(zyn::AsVector(f.Planes()[i]), p) - f.Planes()[i].w > margin) return false;
  }
  return true;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty set and the
// generator at the same seed.
class SeparatingAxisTest : public ::testing::Test {
 protected:
  SeparatingAxisTest() {
    set.Init();
    set.allocator = &arena;
    frustum.Init();
    frustum.allocator = &arena;
    zyn::FrustumCamera camera{1.0f, 40.0f, 1.0f, 1.4f, 0.0f, 0.0f, {}};
    // The first three rows are orthonormal (0.8 * 0.6 - 0.6 * 0.8 = 0), a turn without scale, so
    // lengths in the world match those in view space.
    camera.camera.SetRows({0.8f, 0.6f, 0, 0}, {0, 0, 1, 0}, {0.6f, -0.8f, 0, 0}, {10, 20, 5, 1});
    frustum.SetFromCamera(camera);
  }
  // Lanes 0 and 1 hold the min and max of the entry's even axis, lanes 2 and 3 those of the odd
  // one.
  float PairValue(uint32_t entry, int lane) const { return (&set.Pairs()[entry].x)[lane]; }
  culling_test::ArenaAllocator arena;
  SeparatingAxisSet set;
  zyn::Frustum frustum;
  culling_test::Shapes shapes{31};
};

TEST_F(SeparatingAxisTest, ParallelAxesAreKeptOnce) {
  set.AddAxis(V(1, 2, 3));
  set.AddAxis(V(1, 2, 3));
  set.AddAxis(V(-2, -4, -6));
  set.AddAxis(V(0, 0, 0.001f));  // near zero: parallel to everything
  set.AddAxis(V(0, 1, 0));
  EXPECT_EQ(set.axes.count, 2u);
}

TEST_F(SeparatingAxisTest, KnownBoundsPackTwoAxesToAnEntry) {
  set.AddAxisWithBounds(V(1, 0, 0, 9), 1, 2);
  set.AddAxisWithBounds(V(0, 1, 0), 3, 4);
  // A third axis opens entry 1 and leaves lanes 2 and 3 at zero; the fourth fills them without a
  // new entry.
  set.AddAxisWithBounds(V(0, 0, 1), 5, 6);
  ASSERT_EQ(set.pairs.count, 2u);
  EXPECT_EQ(set.Axes()[0].w, 0.0f);
  EXPECT_EQ(PairValue(1, 0), 5.0f);
  EXPECT_EQ(PairValue(1, 1), 6.0f);
  EXPECT_EQ(PairValue(1, 2), 0.0f);
  EXPECT_EQ(PairValue(1, 3), 0.0f);
  set.AddAxisWithBounds(V(1, 1, 0), 7, 8);
  EXPECT_EQ(set.pairs.count, 2u);
  EXPECT_EQ(PairValue(1, 2), 7.0f);
  EXPECT_EQ(PairValue(1, 3), 8.0f);
}

TEST_F(SeparatingAxisTest, BoundsFromPointsPadOddCountsAndKeepEarlierPairs) {
  const Vector4 points[3] = {V(0, 0, 0), V(2, -1, 4), V(-1, 3, 1)};
  set.AddAxisWithBounds(V(1, 0, 0), -50, 50);
  set.AddAxisWithBounds(V(0, 1, 0), -60, 60);
  set.AddAxis(V(0, 0, 1));
  set.AddAxis(V(1, 1, 0));
  set.AddAxis(V(1, 0, 1));
  // Kept bounds go by whole entries: 3 / 2 = 1, so entry 0 stays and axis 2 is recomputed together
  // with axis 3. Axis 3 projects the points to 0, 1 and 2. The world box runs from -1 to 3 in y,
  // hence centre 1.
  set.ComputeBounds(points, 3, 3);
  ASSERT_EQ(set.axes.count, 6u);  // the last axis doubled
  EXPECT_EQ(set.Axes()[5].x, set.Axes()[4].x);
  ASSERT_EQ(set.pairs.count, 3u);
  EXPECT_EQ(PairValue(0, 0), -50.0f);  // axes 0 and 1 keep theirs
  EXPECT_EQ(PairValue(0, 3), 60.0f);
  EXPECT_EQ(PairValue(1, 0), 0.0f);  // axis 2 (z) recomputed
  EXPECT_EQ(PairValue(1, 1), 4.0f);
  EXPECT_EQ(PairValue(1, 2), 0.0f);  // axis 3 (x + y)
  EXPECT_EQ(PairValue(1, 3), 2.0f);
  EXPECT_EQ(PairValue(2, 0), PairValue(2, 2));
  EXPECT_EQ(set.centre.y, 1.0f);
  EXPECT_EQ(set.halfExtents.z, 2.0f);
  EXPECT_EQ(set.centre.w, 0.0f);
}

TEST_F(SeparatingAxisTest, FlattenCutsToTheBlocksRoom) {
  for (int i = 0; i < 70; ++i) {
    const Vector4 axis = V(1, static_cast<float>(i), static_cast<float>(i * i));
    // Pushed straight into the array, past the parallel check of AddAxis: late neighbours such as
    // (1, 68, 4624) and (1, 69, 4761) are almost parallel, and the test needs the full 70.
    set.axes.PushBack16({&arena, zyn::kCullingTagPolytopePlanes}, &axis);
  }
  const Vector4 point = V(1, 1, 1);
  set.ComputeBounds(&point, 1, 0);
  EXPECT_EQ(set.pairs.count, 35u);
  SeparatingAxisBlock block;
  // 70 axes make 35 pairs, but the block takes the first 64 axes and 32 pairs. With axes dropped,
  // a test can miss a separation but not invent one.
  set.Flatten(&block);
  EXPECT_EQ(block.axisCount, 64u);
  EXPECT_EQ(block.pairCount, 32u);
  EXPECT_EQ(block.axes[63].y, 63.0f);
}

TEST_F(SeparatingAxisTest, TouchingExtentsAreApartForBlocksAndOverlapForPolytopes) {
  set.AddAxisWithBounds(V(1, 0, 0), 0, 10);
  set.AddAxisWithBounds(V(0, 1, 0), 0, 10);
  set.centre = V(5, 5, 0);
  set.halfExtents = V(5, 5, 100);
  SeparatingAxisBlock block;
  set.Flatten(&block);
  const TerrainNode touching = Node(V(11, 5, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1));  // x from 10 to 12
  EXPECT_EQ(TerrainNode::TestAxisBlock(block, touching), 0);
  const TerrainNode within = Node(V(5, 5, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1));
  EXPECT_EQ(TerrainNode::TestAxisBlock(block, within), 2);
  EXPECT_EQ(TerrainNode::TestAxisBlockForward(block, Node(V(9.5f, 5, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1))), 1);
  block.pairCount = 0;
  EXPECT_EQ(TerrainNode::TestAxisBlock(block, within), 2);  // nothing but the world box

  // The same bounds as a polytope block without verts: inside needs no verts.
  struct alignas(16) {
    // The last header value is where the bounds start, in 16-byte units after the header: 0 verts
    // + 2 planes + 0 edges = 2. The arrays must follow the header in this order, because the test
    // is handed nothing but the header.
    zyn::PolytopeBlock header{0, 2, 0, 2};
    Vector4 planes[2] = {V(1, 0, 0), V(0, 1, 0)};
    zyn::PolytopeBounds bounds[2] = {{0, 10}, {0, 10}};
  } twoPlanes;
  EXPECT_EQ(TerrainNode::TestPolytopeBlock(within, twoPlanes.header), 2);
  struct alignas(16) {
    zyn::PolytopeBlock header{1, 2, 0, 3};
    // The vert lies on the touching node's face x = 10: the polytope test lets touching extents
    // overlap and answers 1 where the axis block answered 0.
    Vector4 verts[1] = {V(10, 5, 0)};
    Vector4 planes[2] = {V(1, 0, 0), V(0, 1, 0)};
    zyn::PolytopeBounds bounds[2] = {{0, 10}, {0, 10}};
  } withVert;
  EXPECT_EQ(TerrainNode::TestPolytopeBlock(touching, withVert.header), 1);
  EXPECT_EQ(TerrainNode::TestPolytopeBlockForward(within, withVert.header), 2);
}

TEST_F(SeparatingAxisTest, FrustumSetsAgreeWithTheScalarFormAndTheFrustum) {
  set.SetFromFrustumTranslated(frustum, V(0, 0, 0));
  SeparatingAxisBlock block;
  set.Flatten(&block);
  EXPECT_EQ(block.axisCount % 2, 0u);
  int answers[3] = {};
  for (int i = 0; i < 3000; ++i) {
    const TerrainNode node = RandomNode(shapes, V(shapes.Uniform(-20, 50), shapes.Uniform(-10, 60), shapes.Uniform(-30, 40)), 4);
    const int answer = TerrainNode::TestAxisBlock(block, node);
    ASSERT_EQ(answer, ReferenceAxisBlock(block, node)) << i;
    ++answers[answer];
    bool anyInside = false, allInside = true;
    for (int corner = 0; corner < 27; ++corner) {  // corners, edge mid points, face centres, centre
      Vector4 p = node.box.centre;
      // The base 3 digits of corner choose -1, 0 or 1 along the three half axes: 5 gives +1, 0,
      // -1, and 13 gives the centre.
      for (int k = 0, code = corner; k < 3; ++k, code /= 3) {
        const float s = static_cast<float>(code % 3) - 1.0f;
        p = V(p.x + s * node.box.axes[k].x, p.y + s * node.box.axes[k].y, p.z + s * node.box.axes[k].z);
      }
      // The two margins lean opposite ways, so that rounding at a face does not fail a correct
      // answer. Nodes answered 1 are not checked against the points, since crossing promises
      // nothing about them.
      anyInside = anyInside || InsideFrustum(frustum, p, -1e-3f);
      allInside = allInside && InsideFrustum(frustum, p, 1e-3f);
    }
    if (answer == 0) {
      EXPECT_FALSE(anyInside) << i;
    }
    if (answer == 2) {
      EXPECT_TRUE(allInside) << i;
    }
  }
  EXPECT_GT(answers[0], 100);
  EXPECT_GT(answers[1], 100);
  EXPECT_GT(answers[2], 10);
}

TEST_F(SeparatingAxisTest, TransformedAndTranslatedFrustumSets) {
  zyn::Matrix turn;
  turn.SetRows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {3, -2, 7, 1});
  SeparatingAxisSet moved;
  moved.Init();
  moved.allocator = &arena;
  moved.SetFromFrustumTransformed(frustum, turn);
  zyn::Frustum turned = frustum;
  // Transform works on turned in place, while the fixture's frustum is used again below, so turned
  // first gets copies of both ranges.
  turned.planes.CopyRange16({&arena, 1}, 0, frustum.planes.count);
  turned.verts.CopyRange16({&arena, 2}, 0, frustum.verts.count);
  turned.Transform(turn);
  set.SetFromFrustumTranslated(turned, V(0, 0, 0));
  EXPECT_NEAR(moved.centre.x, set.centre.x, 1e-3f);
  EXPECT_NEAR(moved.halfExtents.y, set.halfExtents.y, 1e-3f);
  SeparatingAxisBlock a, b;
  moved.Flatten(&a);
  set.Flatten(&b);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    const TerrainNode node = RandomNode(shapes, V(shapes.Uniform(-40, 40), shapes.Uniform(-40, 40), shapes.Uniform(-40, 40)), 3);
    differ += (TerrainNode::TestAxisBlock(a, node) == 0) != (TerrainNode::TestAxisBlock(b, node) == 0);
  }
  EXPECT_LE(differ, 5);  // the same volume, up to rounding at the boundary

  // A set moved by v answers for a node moved by v as the unmoved set for the node.
  SeparatingAxisBlock here, there;
  set.SetFromFrustumTranslated(frustum, V(0, 0, 0));
  // Flatten copies the set out, so the set can be refilled for the moved volume.
  set.Flatten(&here);
  set.SetFromFrustumTranslated(frustum, V(100, 0, 0));
  set.Flatten(&there);
  differ = 0;
  for (int i = 0; i < 1000; ++i) {
    TerrainNode node = RandomNode(shapes, V(shapes.Uniform(-20, 50), shapes.Uniform(-10, 60), shapes.Uniform(-30, 40)), 3);
    const int answer = TerrainNode::TestAxisBlock(here, node);
    node.box.centre.x += 100;
    differ += answer != TerrainNode::TestAxisBlock(there, node);
  }
  EXPECT_LE(differ, 5);
}

TEST_F(SeparatingAxisTest, PolytopeSetsBlocksAndThePolytopeAgree) {
  zyn::Polytope casters;
  casters.Init();
  casters.allocator = &arena;
  casters.BuildShadowCaster(frustum, V(60, 60, 60), true);
  set.SetFromPolytope(casters);
  SeparatingAxisBlock axes;
  set.Flatten(&axes);
  const std::vector<Vector4> block = WriteBlock(casters);
  // The header points into block, which must stay alive and unchanged for the whole loop.
  const auto& header = *reinterpret_cast<const zyn::PolytopeBlock*>(block.data());
  for (int i = 0; i < 1000; ++i) {
    const TerrainNode node = RandomNode(shapes, V(shapes.Uniform(-10, 70), shapes.Uniform(-10, 70), shapes.Uniform(-10, 70)), 5);
    const int polytope = TerrainNode::TestPolytope(node, casters);
    EXPECT_EQ(TerrainNode::TestPolytopeBlock(node, header), polytope);
    // This answer is not compared for equality with the polytope's: extents that touch are apart
    // here and overlap there.
    const int separated = TerrainNode::TestAxisBlock(axes, node);
    // The axis set holds the polytope's planes with their bounds: inside all of its axes is
    // inside all of the polytope's.
    if (separated == 2) {
      EXPECT_EQ(polytope, 2) << i;
    }
    // A point of the hull lies within every axis's bounds: a node called apart has none.
    if (polytope == 0) {
      for (int corner = 0; corner < 27; ++corner) {
        Vector4 p = node.box.centre;
        for (int k = 0, code = corner; k < 3; ++k, code /= 3) {
          const float s = static_cast<float>(code % 3) - 1.0f;
          p = V(p.x + s * node.box.axes[k].x, p.y + s * node.box.axes[k].y, p.z + s * node.box.axes[k].z);
        }
        bool within = true;
        for (uint32_t a = 0; a < casters.planes.count; ++a) {
          const float d = Dot(casters.Planes()[a], p);
          within = within && d >= casters.Bounds()[a].min - 1e-3f && d <= casters.Bounds()[a].max + 1e-3f;
        }
        EXPECT_FALSE(within) << i << " " << corner;
      }
    }
  }
}

}  // namespace
