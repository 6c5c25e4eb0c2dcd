/*
 * Gathers directions that might separate a convex volume from a box, then measures the volume's
 * extent on them. Filling goes in two steps: an axis-gathering call resets the arrays and collects
 * face normals and edge crosses, then a bounds call pads the axes to an even count and writes one
 * entry per pair. The count returned by the first step tells the second how many leading axes
 * already have their extents. Flatten comes last, since it copies whatever axes and entries exist
 * at that moment.
 */
#include "engine/scene/culling/SeparatingAxisSet.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/Polytope.h"

namespace zyn {

namespace {

/// |b x a|^2 below this: the two axes are parallel (or one is near zero).
constexpr float kParallelTolerance = 1e-4f;
/// Edge-cross candidates shorter than this (squared) are not offered.
constexpr float kShortCandidate = 0.001f;
constexpr float kBoxHalf = 0.5f;

/// Bounds of axes [from, count) over the mapped points, two axes to an entry.
template <typename MapPoint>
void BoundPairs(SeparatingAxisSet* set, const Vector4* points, uint32_t count, uint32_t first, MapPoint map) {
  // points[0] is read unconditionally, so count must be at least one. The box built here gives the
  // extents on world X, Y and Z, so those directions need no axis entries.
  Vector4 lo = map(points[0]), hi = lo;
  for (uint32_t i = 1; i < count; ++i) {
    const Vector4 p = map(points[i]);
    lo = Vector4{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z), 0.0f};
    hi = Vector4{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z), 0.0f};
  }
  // With a single point the loop above does not run, so a w left by map has to be cleared here.
  lo.w = 0.0f;
  hi.w = 0.0f;
  set->centre = cull::Scale(cull::Add(hi, lo), kBoxHalf);
  set->halfExtents = cull::Scale(cull::Sub(hi, lo), kBoxHalf);
  // TerrainNode::TestAxisBlock reads two axes for each entry, so an odd set repeats its last axis:
  // 7 axes become 8 and fill 4 entries. The repeat only tests one direction twice. It is copied to
  // a local first because growing the array may move the storage it sits in.
  if (set->axes.count % 2 != 0) {
    const Vector4 last = set->Axes()[set->axes.count - 1];
    set->axes.PushBack16({set->allocator, kCullingTagPolytopePlanes}, &last);
  }
  const uint32_t pairCount = set->axes.count / 2;
  set->pairs.Reserve16({set->allocator, kCullingTagPolytopeBounds}, pairCount);
  set->pairs.count = pairCount;
  Vector4* axes = set->Axes();
  // Rounding down remeasures a half-filled entry: with first at 5 the loop starts at axis 4 and
  // writes entry 2 for axes 4 and 5 together. Entries before that are not touched by the loop.
  for (uint32_t a = first & ~1u; a < set->axes.count; a += 2) {
    Vector4& axisA = axes[a];
    Vector4& axisB = axes[a + 1];
    float loA = 0.0f, hiA = 0.0f, loB = 0.0f, hiB = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
      const Vector4 p = map(points[i]);
      const float da = cull::Dot3(p, axisA), db = cull::Dot3(p, axisB);
      loA = i == 0 ? da : std::min(loA, da);
      hiA = i == 0 ? da : std::max(hiA, da);
      loB = i == 0 ? db : std::min(loB, db);
      hiB = i == 0 ? db : std::max(hiB, db);
    }
    set->Pairs()[a / 2] = Vector4{loA, hiA, loB, hiB};
    axisA.w = 0.0f;
    axisB.w = 0.0f;
  }
}

/// Offers e x X, e x Y and e x Z.
void AddCrossCandidates(SeparatingAxisSet* set, const Vector4& e) {
  // An edge along a world axis gives a zero cross with it: e = (0, 0, 5) yields (0, 5, 0), (-5, 0,
  // 0) and a zero vector, and the length check drops the last.
  const Vector4 candidates[3] = {{0.0f, e.z, -e.y, 0.0f}, {-e.z, 0.0f, e.x, 0.0f}, {e.y, -e.x, 0.0f, 0.0f}};
  for (const Vector4& c : candidates) {
    if (cull::Dot3(c, c) >= kShortCandidate) set->AddAxis(c);
  }
}

/// The ring edges near(j) - near(j - 1) and side edges far(j) - near(j), each turned.
template <typename Turn>
void AddFrustumEdgeCandidates(SeparatingAxisSet* set, const Frustum& frustum, Turn turn) {
  // The first half of the verts is the near ring and the second half the far ring in the same
  // order, so v[k + j] is joined to v[j]. Far ring edges are not offered; where they run parallel
  // to the near ones they would add no direction.
  const uint32_t k = frustum.verts.count / 2;
  const Vector4* v = frustum.Verts();
  for (uint32_t j = 0; j < k; ++j) {
    const uint32_t p = j == 0 ? k - 1 : j - 1;
    AddCrossCandidates(set, turn(cull::Sub(v[j], v[p])));
    AddCrossCandidates(set, turn(cull::Sub(v[k + j], v[j])));
  }
}

Vector4 TurnVector(const Vector4& v, const Matrix& m) {
  return std::bit_cast<Vector4>(TransformVector(std::bit_cast<Vector3>(v), m));
}

}  // namespace

void SeparatingAxisSet::Init() {
  axes = CullingArray{};
  pairs = CullingArray{};
}

void SeparatingAxisSet::Reserve(uint32_t n) {
  axes.Reserve16({allocator, kCullingTagPolytopePlanes}, n);
  pairs.Reserve16({allocator, kCullingTagPolytopeBounds}, n);
}

void SeparatingAxisSet::ReleaseStorage() {
  // The null checks let a set that never allocated be released without an allocator. The closing
  // Init clears the pointers, so a second call frees nothing.
  if (axes.data != nullptr) allocator->Free({axes.data, axes.capacity}, sizeof(Vector4), kCullingTagPolytopePlanes);
  if (pairs.data != nullptr) allocator->Free({pairs.data, pairs.capacity}, sizeof(Vector4), kCullingTagPolytopeBounds);
  Init();
}

void SeparatingAxisSet::AddAxis(const Vector4& a) {
  // The cross product is not normalised, so the tolerance also scales with both lengths and short
  // candidates are dropped at wider angles. A dropped axis can hide a gap but cannot invent one.
  const Vector4* held = Axes();
  for (uint32_t i = 0; i < axes.count; ++i) {
    const Vector4 c = cull::Cross(held[i], a);
    if (cull::Dot3(c, c) < kParallelTolerance) return;
  }
  axes.PushBack16({allocator, kCullingTagPolytopePlanes}, &a);
}

void SeparatingAxisSet::AddAxisWithBounds(const Vector4& a, float lo, float hi) {
  // The parity must be read before the axis is pushed: the third axis opens entry 1 with its upper
  // half zero, and the fourth fills that half. This holds only while every earlier axis was added
  // through this method, because AddAxis adds no entry.
  if (axes.count % 2 != 0) {
    Vector4& entry = Pairs()[pairs.count - 1];
    entry.z = lo;
    entry.w = hi;
  } else {
    const Vector4 entry{lo, hi, 0.0f, 0.0f};
    pairs.PushBack16({allocator, kCullingTagPolytopeBounds}, &entry);
  }
  const Vector4 axis = cull::Xyz(a);
  axes.PushBack16({allocator, kCullingTagPolytopePlanes}, &axis);
}

uint32_t SeparatingAxisSet::AddFrustumAxes(const Frustum& frustum) {
  axes.count = 0;
  pairs.count = 0;
  // Plane 0 is skipped, and the others go in without the parallel check. They are copied whole, w
  // included, which BoundPairs clears later.
  for (uint32_t i = 1; i < frustum.planes.count; ++i) {
    axes.PushBack16({allocator, kCullingTagPolytopePlanes}, &frustum.Planes()[i]);
  }
  AddFrustumEdgeCandidates(this, frustum, [](const Vector4& e) { return e; });
  return 0;
}

uint32_t SeparatingAxisSet::AddTransformedFrustumAxes(const Frustum& frustum, const Matrix& m) {
  // The subtraction is unsigned, so the frustum must have at least one plane. Room and count are
  // set first because the loop writes straight into the array.
  const uint32_t planeAxes = frustum.planes.count - 1;
  axes.Reserve16({allocator, kCullingTagPolytopePlanes}, planeAxes);
  axes.count = planeAxes;
  pairs.count = 0;
  for (uint32_t i = 1; i < frustum.planes.count; ++i) Axes()[i - 1] = TurnVector(AsVector(frustum.Planes()[i]), m);
  AddFrustumEdgeCandidates(this, frustum, [&m](const Vector4& e) { return TurnVector(e, m); });
  return 0;
}

uint32_t SeparatingAxisSet::AddPolytopeAxes(const Polytope& polytope) {
  axes.count = 0;
  pairs.count = 0;
  for (uint32_t i = 0; i < polytope.planes.count; ++i) {
    AddAxisWithBounds(polytope.Planes()[i], polytope.Bounds()[i].min, polytope.Bounds()[i].max);
  }
  // Edge crosses follow the planes so that the bounded axes stay in front, which is what the
  // returned count relies on.
  for (uint32_t i = 0; i < polytope.edges.count; ++i) AddCrossCandidates(this, polytope.Edges()[i]);
  return polytope.planes.count;
}

void SeparatingAxisSet::ComputeBounds(const Vector4* points, uint32_t count, uint32_t first) {
  BoundPairs(this, points, count, first, [](const Vector4& p) { return p; });
}

void SeparatingAxisSet::ComputeBoundsTranslated(const Vector4* points, uint32_t count, uint32_t first,
                                                const Vector4& v) {
  BoundPairs(this, points, count, first, [&v](const Vector4& p) { return cull::Add(p, v); });
}

void SeparatingAxisSet::ComputeBoundsTransformed(const Vector4* points, uint32_t count, uint32_t first,
                                                 const Matrix& m) {
  BoundPairs(this, points, count, first, [&m](const Vector4& p) {
    return std::bit_cast<Vector4>(TransformPoint(std::bit_cast<Vector3>(p), m));
  });
}

void SeparatingAxisSet::SetFromPolytope(const Polytope& polytope) {
  const uint32_t bounded = AddPolytopeAxes(polytope);
  ComputeBounds(polytope.Verts(), polytope.verts.count, bounded);
}

void SeparatingAxisSet::SetFromFrustumTranslated(const Frustum& frustum, const Vector4& v) {
  // Moving a volume does not change its directions, so the axes come from the frustum as it stands
  // and only the points are shifted.
  AddFrustumAxes(frustum);
  ComputeBoundsTranslated(frustum.Verts(), frustum.verts.count, 0, v);
}

void SeparatingAxisSet::SetFromFrustumTransformed(const Frustum& frustum, const Matrix& m) {
  AddTransformedFrustumAxes(frustum, m);
  ComputeBoundsTransformed(frustum.Verts(), frustum.verts.count, 0, m);
}

void SeparatingAxisSet::Flatten(SeparatingAxisBlock* block) const {
  block->centre = centre;
  block->halfExtents = halfExtents;
  block->axisCount = std::min(axes.count, SeparatingAxisBlock::kMaxAxes);
  block->pairCount = std::min(pairs.count, SeparatingAxisBlock::kMaxPairs);
  // An empty array may have no storage, so nothing is copied for it. When the set is cut, the face
  // normals are kept first because they were added first.
  if (block->axisCount > 0) std::memcpy(block->axes, axes.data, sizeof(Vector4) * block->axisCount);
  if (block->pairCount > 0) std::memcpy(block->pairs, pairs.data, sizeof(Vector4) * block->pairCount);
}

}  // namespace zyn
