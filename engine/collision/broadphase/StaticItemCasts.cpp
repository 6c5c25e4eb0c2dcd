#include "engine/collision/broadphase/StaticItemCasts.h"

#include <cmath>

#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/SegmentSlabs.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

/// Triangles at most this far from facing away from the sweep are swept against.
constexpr float kFacingSlack = 0.000011920929f;
constexpr float kTriangleSweepTolerance = 0.01f;
constexpr int32_t kTriangleSweepBudget = 20;

Aabb TriangleNodeBounds(const TriangleTreeNode& node) {
  return {{node.minimum[0], node.minimum[1], node.minimum[2], 0.0f},
          {node.maximum[0], node.maximum[1], node.maximum[2], 0.0f}};
}

bool IsNumber(const Vector3& v) { return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z); }


Vector3 Reciprocal(const Vector3& v) { return {1.0f / v.x, 1.0f / v.y, 1.0f / v.z, 0.0f}; }

/// Where a segment or the swept box enters a box, up to `limit`; negative on a miss.
struct BoxProbe {
  Vector3 start;
  Vector3 segment;
  Vector3 inverse;
  /// Sweeps: the geometry's bounds around its origin, in the probe's frame.
  const Aabb* sweptBounds;
  SegmentSlabs slabs;

  float Entry(const Aabb& box, float limit) const {
    if (sweptBounds == nullptr) return slabs.Entry(box.minimum, box.maximum, limit);
    return SweptEntry(box, limit);
  }
  float Entry(const TriangleTreeNode& node, float limit) const {
    if (sweptBounds == nullptr) return slabs.Entry(node.minimum, node.maximum, limit);
    return SweptEntry(TriangleNodeBounds(node), limit);
  }
  float SweptEntry(const Aabb& box, float limit) const {
    const Aabb moving{vec::Add(start, sweptBounds->minimum), vec::Add(start, sweptBounds->maximum)};
    float t = limit;
    return SweepAABBAABB(&t, box, Vector3{}, moving, segment) != kRayMiss ? t : -1.0f;
  }
};

struct PendingNode {
  uint32_t index;
  float fraction;
};

/// Asks for the memory a node's visit reads after its box: an inner node's far child (the
/// near one is its neighbour) or a leaf's triangle records. A walk through a level-sized tree
/// waits on memory at almost every node, so this overlaps the wait with the sibling's work.
void PrefetchBelow(const TriangleTreeNode* nodes, const MeshTriangle* triangles, uint32_t index) {
  const TriangleTreeNode& node = nodes[index];
  if (node.IsLeaf()) {
    __builtin_prefetch(triangles + node.Upper());
    __builtin_prefetch(triangles + node.Upper() + node.TriangleCount() - 1);
  } else {
    __builtin_prefetch(nodes + index + node.Upper());
  }
}

/// The geometry's bounds around its own origin.
Aabb RelativeBounds(const Geom& geometry) {
  Vector3 low, high;
  geometry.GetBounds(&low, &high);
  return {vec::Sub(low, geometry.position), vec::Sub(high, geometry.position)};
}

/// Tests one triangle (corners relative to the offset); returns false once a list is full.
void TestTriangle(StaticTraversal* walk, uint32_t index, const Vector3& start, const Vector3& segment) {
  const StaticCollisionItem& item = *walk->item;
  const MeshTriangle& triangle = item.model->triangles.Get()[index];
  Vector3 corners[3];
  StaticCollisionItem::GetTriangle(item, corners, index);
  if (walk->mode == StaticTraversal::kSweep) {
    const Vector3 facing = Cross(vec::Sub(corners[1], corners[0]), vec::Sub(corners[2], corners[0]));
    if (Dot3(facing, segment) > kFacingSlack) return;
    const GeomTriangle shape(corners[0], corners[1], corners[2]);
    const Geom& geometry = *walk->sweep;
    const Vector3 from = vec::Sub(start, geometry.position);
    const Vector3 to = vec::Add(from, segment);
    SweepHit hit;
    if (!ConvexSweep(PlacedGeom(shape), PlacedGeom(geometry), from, to, walk->best, kTriangleSweepTolerance,
                     kTriangleSweepBudget, &hit) ||
        !(hit.fraction < walk->best)) {
      return;
    }
    walk->best = walk->fraction = hit.fraction;
    walk->triangle = &triangle;
    walk->normal = hit.normal;
    walk->contact = vec::Add(hit.point, item.offset);
    return;
  }
  float t = walk->mode == StaticTraversal::kAll ? 1.0f : walk->best;
  Vector3 normal;
  if (RayTriangle(&t, &normal, start, segment, corners[0], corners[1], corners[2]) != kRayHit) return;
  if (walk->mode == StaticTraversal::kAll) {
    if (walk->hitCount < walk->hitCapacity) walk->hits[walk->hitCount++] = {&triangle, t};
    return;
  }
  if (!(t < walk->best)) return;
  walk->best = walk->fraction = t;
  walk->triangle = &triangle;
  walk->normal = normal;
}

}  // namespace

bool StaticCollisionItem::Traverse(StaticTraversal* walk) {
  const StaticCollisionItem& item = *walk->item;
  walk->triangle = nullptr;
  walk->hitCount = 0;
  const CollisionModel& model = *item.model;
  if (model.nodeCount == 0) return false;
  // Triangles are tested relative to the offset; the tree's boxes are in the model's frame.
  const Vector3 start = vec::Sub(walk->start, item.offset);
  const Vector3 segment = vec::Sub(walk->end, walk->start);
  const bool sweeping = walk->mode == StaticTraversal::kSweep;
  Aabb swept{};
  if (sweeping) swept = RelativeBounds(*walk->sweep);
  const Vector3 inverse = Reciprocal(segment);
  const BoxProbe clip{start, segment, inverse, sweeping ? &swept : nullptr, SegmentSlabs(start, inverse)};
  float entry = clip.Entry({item.boundsMinimum, item.boundsMaximum}, walk->best);
  if (entry < 0.0f || entry > walk->best) return false;
  BoxProbe probe = clip;
  if ((item.flags & kTransformed) != 0) {
    Matrix inverse;
    GetModelInverse(&inverse, item);
    const Vector3 modelStart = TransformPoint(start, inverse);
    const Vector3 modelEnd = TransformPoint(vec::Add(start, segment), inverse);
    if (!IsNumber(modelStart) || !IsNumber(modelEnd)) return false;
    probe.start = modelStart;
    probe.segment = vec::Sub(modelEnd, modelStart);
    probe.inverse = Reciprocal(probe.segment);
    probe.slabs = SegmentSlabs(probe.start, probe.inverse);
    if (sweeping) {
      Matrix turn = inverse;
      turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0.0f;
      TransformAABB(turn, &swept, swept);
    }
  }
  const TriangleTreeNode* nodes = model.nodes.Get();
  const MeshTriangle* triangles = model.triangles.Get();
  // The model was checked to need no more pending nodes than this.
  PendingNode stack[kTriangleWalkDepth];
  uint32_t size = 0;
  // The nearer child hit is visited straight away rather than pushed and popped at once: its
  // entry lies within the best hit, so the pop's test could never skip it.
  uint32_t visit = 0;
  for (;;) {
    const TriangleTreeNode& node = nodes[visit];
    if (!node.IsLeaf()) {
      // Children entered beyond the best hit could only be popped and skipped: any limit at
      // or above the best gives the same nearest hit.
      const uint32_t first = visit + 1, second = visit + node.Upper();
      const float limit = walk->mode == StaticTraversal::kAll ? 1.0f : walk->best;
      const float a = probe.Entry(nodes[first], limit);
      const float b = probe.Entry(nodes[second], limit);
      // The nearer child is visited first; on equal fractions the first child.
      if (a >= 0.0f && b >= 0.0f) {
        const bool firstNearer = b >= a;
        stack[size++] = firstNearer ? PendingNode{second, b} : PendingNode{first, a};
        visit = firstNearer ? first : second;
        PrefetchBelow(nodes, triangles, stack[size - 1].index);
        PrefetchBelow(nodes, triangles, visit);
        continue;
      }
      if (a >= 0.0f || b >= 0.0f) {
        visit = a >= 0.0f ? first : second;
        PrefetchBelow(nodes, triangles, visit);
        continue;
      }
    } else {
      if (walk->mode == StaticTraversal::kAll && walk->hitCount == walk->hitCapacity) break;
      for (uint32_t i = node.Upper(); i < node.Upper() + node.TriangleCount(); ++i) {
        const MeshTriangle& triangle = triangles[i];
        if ((triangle.layerMask & walk->layerMask) == 0 || (triangle.flags & MeshTriangle::kDisabled) != 0) continue;
        TestTriangle(walk, i, start, segment);
      }
    }
    // Then the nearest pending node that a hit found since has not put out of reach.
    while (size > 0 && stack[size - 1].fraction > walk->best) --size;
    if (size == 0) break;
    visit = stack[--size].index;
  }
  return walk->mode == StaticTraversal::kAll ? walk->hitCount > 0 : walk->triangle != nullptr;
}

const MeshTriangle* StaticCollisionItem::RayCast(const StaticCollisionItem& item, Vector3* point, Vector3* normal,
                                                 float* fraction, const Vector3& start, const Vector3& end,
                                                 uint8_t layerMask) {
  StaticTraversal walk{};
  walk.mode = StaticTraversal::kNearest;
  walk.item = &item;
  walk.start = start;
  walk.end = end;
  walk.best = fraction != nullptr ? *fraction : 1.0f;
  walk.layerMask = layerMask;
  if (!Traverse(&walk)) return nullptr;
  if (fraction != nullptr) *fraction = walk.fraction;
  if (normal != nullptr) *normal = walk.normal;
  if (point != nullptr) *point = vec::Add(start, vec::Scale(vec::Sub(end, start), walk.fraction));
  return walk.triangle;
}

uint32_t StaticCollisionItem::RayCastAll(const StaticCollisionItem& item, uint8_t layerMask, TriangleHit* out,
                                         uint32_t capacity, const Vector3& start, const Vector3& end) {
  StaticTraversal walk{};
  walk.mode = StaticTraversal::kAll;
  walk.item = &item;
  walk.start = start;
  walk.end = end;
  walk.best = 1.0f;
  walk.layerMask = layerMask;
  walk.hits = out;
  walk.hitCapacity = capacity;
  Traverse(&walk);
  return walk.hitCount;
}

const MeshTriangle* StaticCollisionItem::SweepGeom(const StaticCollisionItem& item, Vector3* point, Vector3* normal,
                                                   float* fraction, const Vector3& start, const Vector3& end,
                                                   const Geom& geometry, uint8_t layerMask) {
  StaticTraversal walk{};
  walk.mode = StaticTraversal::kSweep;
  walk.item = &item;
  walk.start = start;
  walk.end = end;
  walk.best = *fraction;
  walk.layerMask = layerMask;
  walk.sweep = &geometry;
  if (!Traverse(&walk)) return nullptr;
  *fraction = walk.fraction;
  if (normal != nullptr) *normal = walk.normal;
  if (point != nullptr) *point = walk.contact;
  return walk.triangle;
}

}  // namespace zyn
