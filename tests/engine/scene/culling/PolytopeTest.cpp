#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/Polytope.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Dot;
using culling_test::V;
using zyn::Polytope;
using zyn::Vector4;

class PolytopeTest : public ::testing::Test {
 protected:
  PolytopeTest() {
    frustum.Init();
    frustum.allocator = &arena;
    frustum.SetPerspective(1.2f, 1.5f, 1.0f, 20.0f);  // view space: looking along +z
    polytope.Init();
    polytope.allocator = &arena;
  }
  /// Every point lies within every axis's bounds (the hull holds it).
  void ExpectHolds(const std::vector<Vector4>& points, float tolerance = 1e-3f) {
    ASSERT_EQ(polytope.bounds.count, polytope.planes.count);
    for (uint32_t i = 0; i < polytope.planes.count; ++i) {
      const Vector4& axis = polytope.Planes()[i];
      EXPECT_NEAR(Dot(axis, axis), 1.0f, 2e-3f) << i;
      for (const Vector4& p : points) {
        EXPECT_GE(Dot(axis, p), polytope.Bounds()[i].min - tolerance) << i;
        EXPECT_LE(Dot(axis, p), polytope.Bounds()[i].max + tolerance) << i;
      }
    }
  }
  std::vector<Vector4> FrustumVerts() const {
    return std::vector<Vector4>(frustum.Verts(), frustum.Verts() + frustum.verts.count);
  }
  int Classify(const Vector4& centre, float half) const {
    return polytope.TestCentreExtentBox({centre, V(half, half, half)});
  }
  culling_test::ArenaAllocator arena;
  zyn::Frustum frustum;
  Polytope polytope;
};

TEST_F(PolytopeTest, LocalLightInsideIsTheFrustumItself) {
  polytope.BuildShadowCaster(frustum, V(0, 0, 5), true);
  EXPECT_EQ(polytope.planes.count, 6u);
  EXPECT_EQ(polytope.verts.count, 8u);
  EXPECT_EQ(polytope.edges.count, 12u);
  ExpectHolds(FrustumVerts());
  EXPECT_EQ(Classify(V(0, 0, 10), 0.5f), 2);
  EXPECT_EQ(Classify(V(0, 0, -3), 0.5f), 0);
}

TEST_F(PolytopeTest, LocalLightBesideOneSidePlane) {
  const Vector4 light = V(40, 0, 10);  // outside the +x side only
  polytope.BuildShadowCaster(frustum, light, true);
  ASSERT_EQ(polytope.verts.count, 9u);
  EXPECT_EQ(polytope.Verts()[0].x, 40.0f);  // the light first, then all eight frustum verts
  EXPECT_EQ(polytope.planes.count, 5u + 4u);  // five unlit planes, four silhouette axes
  std::vector<Vector4> points = FrustumVerts();
  points.push_back(light);
  ExpectHolds(points);
  // Between the light and the frustum: a caster; behind the light: none.
  EXPECT_NE(Classify(V(30, 0, 10), 0.5f), 0);
  EXPECT_EQ(Classify(V(50, 0, 10), 0.5f), 0);
  EXPECT_EQ(Classify(V(30, 15, 2), 0.5f), 0);
}

TEST_F(PolytopeTest, DirectionalLightSweepsTheUnlitCorners) {
  const Vector4 sweep = V(0, 1e3f, -1e3f);  // towards the light: up and back
  polytope.BuildShadowCaster(frustum, sweep, false);
  std::vector<Vector4> points = FrustumVerts();
  for (uint32_t i = 0; i < frustum.verts.count; ++i) {
    const Vector4& v = frustum.Verts()[i];
    points.push_back(V(v.x + sweep.x, v.y + sweep.y, v.z + sweep.z));
  }
  ExpectHolds(points, 0.5f);
  // Corner by corner: present unmoved unless all its faces are lit, moved when any is.
  const zyn::Plane* planes = frustum.Planes();
  const Vector4 b = V(0, std::sqrt(0.5f), -std::sqrt(0.5f));
  uint32_t expected = 0;
  for (uint32_t j = 0; j < 4; ++j) {
    for (uint32_t ring = 0; ring < 2; ++ring) {
      const bool faces[3] = {Dot(zyn::AsVector(planes[ring]), b) > 0, Dot(zyn::AsVector(planes[2 + j]), b) > 0,
                             Dot(zyn::AsVector(planes[2 + (j + 1) % 4]), b) > 0};
      const bool all = faces[0] && faces[1] && faces[2];
      const bool any = faces[0] || faces[1] || faces[2];
      expected += (all ? 0 : 1) + (any ? 1 : 0);
    }
  }
  EXPECT_EQ(polytope.verts.count, expected);
  EXPECT_LT(expected, 16u);  // this light has corners of each kind
  EXPECT_EQ(polytope.edges.count, 13u);  // the direction, then the frustum's twelve edges
  EXPECT_NE(Classify(V(0, 500, -480), 1.0f), 0);  // up the sweep
  EXPECT_EQ(Classify(V(0, -50, 10), 1.0f), 0);     // below the frustum, away from the light
}

TEST_F(PolytopeTest, ClipPlaneEmptiesKeepsOrCuts) {
  const Vector4 light = V(40, 0, 10);
  polytope.BuildClippedShadowCaster(frustum, {0, 0, 1, 30}, light, true);  // all verts behind
  EXPECT_EQ(polytope.verts.count, 0u);
  EXPECT_EQ(polytope.planes.count, 0u);
  EXPECT_EQ(polytope.bounds.count, 0u);
  EXPECT_EQ(polytope.edges.count, 0u);
  EXPECT_EQ(Classify(V(0, 0, 10), 1.0f), 1);  // no axes: crossing

  Polytope whole;
  whole.Init();
  whole.allocator = &arena;
  whole.BuildShadowCaster(frustum, light, true);
  polytope.BuildClippedShadowCaster(frustum, {0, 0, 1, 0.5f}, light, true);  // all verts in front
  ASSERT_EQ(polytope.planes.count, whole.planes.count);
  ASSERT_EQ(polytope.verts.count, whole.verts.count);
  for (uint32_t i = 0; i < whole.planes.count; ++i) EXPECT_EQ(polytope.Bounds()[i].max, whole.Bounds()[i].max);

  // Keep z >= 8: the frustum's far part, joined with the light.
  polytope.BuildClippedShadowCaster(frustum, {0, 0, 1, 8}, light, true);
  std::vector<Vector4> points;
  for (uint32_t i = 4; i < 8; ++i) points.push_back(frustum.Verts()[i]);
  for (float x : {-1.0f, 1.0f}) {
    for (float y : {-1.0f, 1.0f}) points.push_back(V(x * 8 * 0.6841368f * 1.5f, y * 8 * 0.6841368f, 8));
  }
  points.push_back(light);
  ExpectHolds(points);
  EXPECT_EQ(Classify(V(0, 0, 4), 0.5f), 0);  // cut away
  EXPECT_NE(Classify(V(0, 0, 12), 0.5f), 0);
  EXPECT_NE(Classify(V(25, 0, 10), 0.5f), 0);

  // The same cut swept towards a directional light.
  const Vector4 sweep = V(-1e3f, 0, 0);
  polytope.BuildClippedShadowCaster(frustum, {0, 0, 1, 8}, sweep, false);
  points.pop_back();
  const size_t kept = points.size();
  for (size_t i = 0; i < kept; ++i) points.push_back(V(points[i].x + sweep.x, points[i].y, points[i].z));
  ExpectHolds(points, 0.5f);
  EXPECT_NE(Classify(V(-300, 0, 12), 1.0f), 0);
  EXPECT_EQ(Classify(V(300, 0, 12), 1.0f), 0);
}

TEST_F(PolytopeTest, BoxesTouchingABoundCross) {
  polytope.BuildShadowCaster(frustum, V(0, 0, 5), true);
  const float far = polytope.Bounds()[1].max;  // the far plane's axis is +z
  ASSERT_NEAR(polytope.Planes()[1].z, 1.0f, 1e-3f);
  const float z = far + 1.0f;
  const int touching = polytope.TestCentreExtentBox({V(0, 0, z), V(0.5f, 0.5f, 1.0f)});
  EXPECT_EQ(touching, 1);
  EXPECT_EQ(polytope.TestCentreExtentBox({V(0, 0, z + 0.01f), V(0.5f, 0.5f, 1.0f)}), 0);
}

TEST_F(PolytopeTest, FlattenWritesOneBlockInOrder) {
  polytope.BuildShadowCaster(frustum, V(40, 0, 10), true);
  const size_t bytes = polytope.FlattenedBytes();
  EXPECT_EQ(bytes, ((9u * 3 + 1) / 2 + polytope.edges.count + 9 + 1) * 16);
  std::vector<Vector4> storage(bytes / 16 + 1, V(7, 7, 7, 7));
  auto* block = reinterpret_cast<zyn::PolytopeBlock*>(storage.data());
  polytope.Flatten(block);
  EXPECT_EQ(block->vertCount, 9u);
  EXPECT_EQ(block->planeCount, 9u);
  EXPECT_EQ(block->edgeCount, polytope.edges.count);
  EXPECT_EQ(block->boundsOffset, 18u + polytope.edges.count);
  EXPECT_EQ(block->Verts()[0].x, 40.0f);
  EXPECT_EQ(block->Planes()[8].x, polytope.Planes()[8].x);
  EXPECT_EQ(block->Edges()[block->edgeCount - 1].y, polytope.Edges()[polytope.edges.count - 1].y);
  EXPECT_EQ(block->Bounds()[8].max, polytope.Bounds()[8].max);
  EXPECT_EQ(storage[bytes / 16].x, 7.0f);  // nothing past the block
}

}  // namespace
