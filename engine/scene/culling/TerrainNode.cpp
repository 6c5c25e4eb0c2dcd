#include "engine/scene/culling/TerrainNode.h"

#include <emmintrin.h>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/SeparatingAxisSet.h"

namespace zyn {

namespace {

/// The node's rows turned to lanes: x, y, z of the three half axes and the centre.
struct NodeLanes {
  __m128 x, y, z;
  explicit NodeLanes(const OrientedBox& box) {
    __m128 r0 = simd::Load(box.axes[0]), r1 = simd::Load(box.axes[1]), r2 = simd::Load(box.axes[2]);
    __m128 r3 = simd::Load(box.centre);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    x = r0;
    y = r1;
    z = r2;
  }
  /// Lanes 0-2: the half axes on the axis, lane 3: the centre on it.
  __m128 On(__m128 axis) const {
    return cull::Dot3Soa(x, y, z, simd::Splat<0>(axis), simd::Splat<1>(axis), simd::Splat<2>(axis));
  }
};

/// {max a, min a, max b, min b} of the node on axes a and b.
inline __m128 NodeExtentsOnPair(const NodeLanes& node, __m128 a, __m128 b) {
  const __m128 dotsA = node.On(a), dotsB = node.On(b);
  const __m128 absA = cull::Abs(dotsA), absB = cull::Abs(dotsB);
  const __m128 firstTwo = _mm_movelh_ps(absA, absB);   // |a0| |a1| |b0| |b1|
  const __m128 lastTwo = _mm_movehl_ps(absB, absA);    // |a2| |a3| |b2| |b3|
  const __m128 sum01 = _mm_add_ps(firstTwo, _mm_shuffle_ps(firstTwo, firstTwo, _MM_SHUFFLE(2, 3, 0, 1)));
  const __m128 radius = _mm_add_ps(sum01, _mm_shuffle_ps(lastTwo, lastTwo, _MM_SHUFFLE(2, 2, 0, 0)));
  const __m128 centres = _mm_movehl_ps(dotsB, dotsA);  // a2 a3 b2 b3
  const __m128 centre = _mm_shuffle_ps(centres, centres, _MM_SHUFFLE(3, 3, 1, 1));
  return _mm_add_ps(centre, _mm_mul_ps(radius, _mm_setr_ps(1.0f, -1.0f, 1.0f, -1.0f)));
}

/// The shared steps of the polytope tests over its planes, bounds and verts.
int TestAgainstPolytope(const OrientedBox& box, const Vector4* planes, const PolytopeBounds* bounds,
                        uint32_t planeCount, const Vector4* verts, uint32_t vertCount) {
  bool inside = true;
  for (uint32_t i = 0; i < planeCount; ++i) {
    Vector4 nodeMin, nodeMax;
    ProjectOrientedBoxSplat(box, &nodeMin, &nodeMax, planes[i]);
    if (bounds[i].max < nodeMin.x || nodeMax.x < bounds[i].min) return kCullingApart;
    inside = inside && bounds[i].min <= nodeMin.x && nodeMax.x <= bounds[i].max;
  }
  if (inside) return kCullingInside;
  for (const Vector4& e : box.axes) {
    Vector4 extent;
    ProjectPoints(&extent, e, verts, vertCount);
    const float c = cull::Dot3(e, box.centre);
    const float r = cull::Dot3(e, e);
    if (c + r < extent.x || extent.y < c - r) return kCullingApart;
  }
  return kCullingOverlapping;
}

}  // namespace

void TerrainNode::SetPacking(uint16_t subtreeSize, uint8_t childCount, bool payload) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(this);
  std::memcpy(bytes + kSubtreeSizeOffset, &subtreeSize, sizeof subtreeSize);
  bytes[kChildCountOffset] = childCount;
  bytes[kPayloadOffset] = payload ? 1 : 0;
}

int TerrainNode::TestAxisBlock(const SeparatingAxisBlock& block, const TerrainNode& node) {
  const OrientedBox& box = node.box;
  const __m128 distance = cull::Abs(_mm_sub_ps(simd::Load(box.centre), simd::Load(block.centre)));
  const __m128 reach = _mm_add_ps(
      _mm_add_ps(_mm_add_ps(cull::Abs(simd::Load(box.axes[0])), cull::Abs(simd::Load(box.axes[1]))),
                 cull::Abs(simd::Load(box.axes[2]))),
      simd::Load(block.halfExtents));
  if ((_mm_movemask_ps(_mm_cmplt_ps(reach, distance)) & 0x7) != 0) return kCullingApart;

  const NodeLanes lanes(box);
  // Lanes 0 and 2 hold a maximum against a low bound, lanes 1 and 3 a minimum against a high one.
  const __m128 maxLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, 0));
  bool inside = true;
  for (uint32_t i = 0; i < block.pairCount; ++i) {
    const __m128 extents = NodeExtentsOnPair(lanes, simd::Load(block.axes[2 * i]), simd::Load(block.axes[2 * i + 1]));
    const __m128 stored = simd::Load(block.pairs[i]);  // lo a, hi a, lo b, hi b
    const __m128 apart = _mm_or_ps(_mm_and_ps(maxLanes, _mm_cmple_ps(extents, stored)),
                                   _mm_andnot_ps(maxLanes, _mm_cmple_ps(stored, extents)));
    if (_mm_movemask_ps(apart) != 0) return kCullingApart;
    const __m128 swapped = _mm_shuffle_ps(stored, stored, _MM_SHUFFLE(2, 3, 0, 1));  // hi a, lo a, hi b, lo b
    const __m128 within = _mm_or_ps(_mm_and_ps(maxLanes, _mm_cmple_ps(extents, swapped)),
                                    _mm_andnot_ps(maxLanes, _mm_cmple_ps(swapped, extents)));
    inside = inside && _mm_movemask_ps(within) == 0xF;
  }
  return inside ? kCullingInside : kCullingOverlapping;
}

int TerrainNode::TestPolytopeBlock(const TerrainNode& node, const PolytopeBlock& block) {
  return TestAgainstPolytope(node.box, block.Planes(), block.Bounds(), block.planeCount, block.Verts(),
                             block.vertCount);
}

int TerrainNode::TestPolytope(const TerrainNode& node, const Polytope& polytope) {
  return TestAgainstPolytope(node.box, polytope.Planes(), polytope.Bounds(), polytope.planes.count, polytope.Verts(),
                             polytope.verts.count);
}

}  // namespace zyn
