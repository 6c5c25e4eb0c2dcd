/*
 * Finds the nearest static triangle or dynamic entry along a segment. Both queries describe the
 * segment in a TreeCastQuery and hand the broad phase a callback with a context on their own
 * stack; the callback filters the owner it is given, runs the exact test and lowers the shared
 * fraction limit on a hit. Static hit details travel back through the context, dynamic ones
 * through the query itself. A dynamic sweep leaves this path and goes to the entry pool instead.
 * Fractions run from 0 at the start to 1 at the end, and the RayHit is written after success
 * alone.
 */
#include "engine/collision/geometry/SegmentQueries.h"

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionEntryPool.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/broadphase/StaticItemCasts.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Matrix.h"

namespace zyn {
namespace {

constexpr float kSegmentIntersectTolerance = 0.01f;
constexpr float kSegmentDepthTolerance = 0.001f;
constexpr int32_t kSegmentMprBudget = 20;

/// What the static callback keeps of the nearest accepted item (each accepted hit is nearer
/// than the ones before, so the last is the nearest).
struct StaticCastContext {
  const StaticSegmentFilter* filter;
  const Geom* sweep;
  // Stays null until an item is accepted; QueryStaticSegment reads null as a miss.
  const MeshTriangle* triangle;
  StaticCollisionItem* item;
  Vector3 normal;
  // Read back for sweeps only; a plain segment computes its point from the fraction.
  Vector3 contact;
};

// Broad phase callback for one static item. The result parameter is unnamed because the normal
// goes into the context together with the triangle, item and contact.
bool CastThroughStaticItem(float* limit, Vector3*, const Vector3& start, const Vector3& segment, const void*,
                           const Aabb&, void* owner, void* userWord) {
  auto* context = static_cast<StaticCastContext*>(userWord);
  auto* item = static_cast<StaticCollisionItem*>(owner);
  // The caller's filter runs before the triangle walk, so a refused item costs no traversal.
  if (context->filter->acceptItem != nullptr && !context->filter->acceptItem(item, context->filter->userWord)) {
    return false;
  }
  StaticTraversal walk{};
  walk.mode = context->sweep != nullptr ? StaticTraversal::kSweep : StaticTraversal::kNearest;
  walk.item = item;
  walk.start = start;
  walk.end = vec::Add(start, segment);
  // The walk starts from the best fraction so far, which is what keeps an accepted hit nearer than
  // the earlier ones.
  walk.best = *limit;
  walk.layerMask = context->filter->layerMask;
  walk.sweep = context->sweep;
  // A miss returns before the limit or the context is touched, so the previous nearest hit
  // survives intact.
  if (!StaticCollisionItem::Traverse(&walk)) return false;
  *limit = walk.fraction;
  context->triangle = walk.triangle;
  context->item = item;
  context->normal = walk.normal;
  context->contact = walk.contact;
  return true;
}

struct DynamicCastContext {
  const DynamicSegmentFilter* filter;
};

// Broad phase callback for one dynamic entry. The flag and both filters come before the primitive
// test, and acceptUser is not asked about an entry that acceptEntry refused. RayCastEntry then
// lowers the limit and writes the normal straight into the query's result.
bool CastThroughEntry(float* limit, Vector3* result, const Vector3& start, const Vector3& segment, const void*,
                      const Aabb&, void* owner, void* userWord) {
  const DynamicSegmentFilter& filter = *static_cast<DynamicCastContext*>(userWord)->filter;
  auto* entry = static_cast<CollisionGeomEntry*>(owner);
  if ((entry->flags & CollisionGeomEntry::kSegmentQueries) == 0) return false;
  if (filter.acceptEntry != nullptr && !filter.acceptEntry(entry)) return false;
  if (filter.acceptUser != nullptr && !filter.acceptUser(entry, filter.userWord)) return false;
  return RayCastEntry(limit, result, start, segment, *entry);
}

/// Keeps a hit only when it is strictly nearer than the best so far.
bool Take(float t, const Vector3& normal, float* best, Vector3* out) {
  // Written as a negation so that a NaN fraction is refused too. On a tie the earlier hit stays:
  // with a best of 0.5, a t of 0.5 is dropped and 0.4 is taken.
  if (!(t < *best)) return false;
  *best = t;
  *out = normal;
  return true;
}

// Casts against a convex geometry by cutting the segment down to the piece that spans the
// geometry's extent, then measuring how far that piece must be pushed back to come free. That
// distance, as a fraction, gives the entry point.
bool RayCastConvex(float* best, Vector3* normal, const Vector3& start, const Vector3& segment,
                   const CollisionGeomEntry& entry) {
  if (entry.geometry == nullptr) return false;
  Matrix pose;
  pose.FromQuaternion(entry.orientation);
  pose.m[3][0] = entry.position.x;
  pose.m[3][1] = entry.position.y;
  pose.m[3][2] = entry.position.z;
  const PlacedGeom convex(*entry.geometry, pose);
  const float lengthSquared = segment.LengthSquared();
  // A zero-length segment has no direction, and the divisions below need a positive length.
  if (!(lengthSquared > 0.0f)) return false;
  // Where the geometry's extent along the segment begins and ends.
  const float t0 = std::fmax(0.0f, Dot3(vec::Sub(convex.Support(vec::Neg(segment)), start), segment) / lengthSquared);
  // For a segment (10, 0, 0) from the origin and a geometry spanning x from 4 to 6, t0 is 0.4 and
  // t1 is 0.6. The clamp on t0 keeps the piece from reaching behind the start.
  const float t1 = Dot3(vec::Sub(convex.Support(segment), start), segment) / lengthSquared;
  // Skips a geometry whose extent begins beyond the best hit or ends behind the start.
  if (t0 > *best || t1 < 0.0f) return false;
  const float t1Clipped = std::fmin(t1, *best);
  const GeomSegment piece(vec::Add(start, vec::Scale(segment, t0)), vec::Add(start, vec::Scale(segment, t1Clipped)));
  const PlacedGeom placedPiece(piece);
  if (!MprIntersect(placedPiece, convex, kSegmentIntersectTolerance, kSegmentMprBudget)) return false;
  // Pushed back along the segment, the piece leaves the geometry where the segment enters it.
  MprContact contact;
  // Passing the segment as the direction makes the depth a distance along it, which the fraction
  // below relies on. Outcomes other than kNoContact are accepted.
  if (MprPenetration(placedPiece, convex, &segment, kSegmentDepthTolerance, kSegmentMprBudget, &contact) ==
      MprOutcome::kNoContact) {
    return false;
  }
  // The depth is negative when penetrating and is a length, hence the division. In the example
  // above, the piece from 4 to 6 has depth -2, so t = 0.6 - 2 / 10 = 0.4.
  const float t = t1Clipped + contact.depth / std::sqrt(lengthSquared);
  // A segment starting inside ends up here with t at or below zero: starting at 5 in the same
  // geometry, t = 0.1 - 0.2 = -0.1.
  if (!(t > 0.0f)) return false;
  // The contact normal runs from the piece into the geometry; negated, it faces outwards.
  return Take(t, vec::Neg(contact.normal), best, normal);
}

}  // namespace

bool RayCastEntry(float* best, Vector3* normal, const Vector3& start, const Vector3& segment,
                  const CollisionGeomEntry& entry) {
  // The tests write into local copies, so the caller's best and normal change only through Take.
  float t = *best;
  Vector3 n{};
  switch (entry.type) {
    case kEntryBox: {
      // The entry stores full edge lengths, while RotatedBox wants half of them.
      const RotatedBox box{entry.position, vec::Scale(entry.size, 0.5f), entry.orientation};
      if (RayOrientedBox(&t, &n, start, segment, box) != kRayHit) return false;
      return Take(t, n, best, normal);
    }
    case kEntryCapsule: {
      // The axis lies along the entry's local z: a length of 4 puts the ends 2 either side of the
      // centre, before the turn.
      const Vector3 half = QuaternionRotate(entry.orientation, vec::Make(0, 0, entry.length * 0.5f));
      const Vector3 a = vec::Sub(entry.position, half), b = vec::Add(entry.position, half);
      if (RayCapsule(&t, &n, start, segment, a, b, entry.radius) != kRayHit) return false;
      return Take(t, n, best, normal);
    }
    case kEntryPlane: {
      const Vector3 planeNormal = vec::Make(entry.size.x, entry.size.y, entry.size.z);
      const float along = Dot3(planeNormal, segment);
      // A segment parallel to the plane would divide by zero below.
      if (along == 0.0f) return false;
      // With normal (0, 0, 1), offset 0, start z 10 and segment z -20, t = (0 - 10) / -20 = 0.5. A
      // crossing from the other side reports the same stored normal.
      t = (entry.size.w - Dot3(planeNormal, start)) / along;
      if (!(t >= 0.0f)) return false;
      return Take(t, planeNormal, best, normal);
    }
    case kEntrySphere:
      if (RaySphere(&t, &n, start, segment, entry.position, entry.radius) != kRayHit) return false;
      return Take(t, n, best, normal);
    case kEntryConvex:
      return RayCastConvex(best, normal, start, segment, entry);
    default:
      return false;
  }
}

bool QueryStaticSegment(const BroadPhase& broadPhase, RayHit* hit, const Vector3& start, const Vector3& end,
                        const StaticSegmentFilter& filter, const Geom* sweep) {
  StaticCastContext context{&filter, sweep, nullptr, nullptr, {}, {}};
  TreeCastQuery query{};
  query.start = start;
  query.end = end;
  query.maxFraction = 1.0f;
  query.callback = &CastThroughStaticItem;
  query.userWord = &context;
  if (sweep != nullptr) {
    Vector3 low, high;
    sweep->GetBounds(&low, &high);
    query.sweepWord = sweep;
    // The bounds are taken relative to the geometry's own position and moved to the start. With
    // the geometry at x 5, bounds from 4 to 6 and a start at x 10, the box spans 9 to 11.
    query.sweptBox = {vec::Add(start, vec::Sub(low, sweep->position)), vec::Add(start, vec::Sub(high, sweep->position))};
  }
  if (!broadPhase.CastSegmentStatic(&query) || context.triangle == nullptr) return false;
  hit->fraction = query.bestFraction;
  // In a sweep, the fraction places the geometry's origin rather than the touching point, so the
  // contact recorded by the walk is used.
  hit->point = sweep != nullptr ? context.contact : vec::Add(start, vec::Scale(vec::Sub(end, start), query.bestFraction));
  hit->normal = context.normal;
  hit->primitive = context.triangle;
  hit->staticItem = context.item;
  return true;
}

bool QueryDynamicSegment(const BroadPhase& broadPhase, CollisionEntryPool& pool, RayHit* hit, const Vector3& start,
                         const Vector3& end, const DynamicSegmentFilter& filter, const Geom* sweep) {
  if (sweep != nullptr) {
    // The sweep gets the user filter and its word; acceptEntry is not passed on.
    const EntrySweepFilter sweepFilter{filter.acceptUser, nullptr, filter.userWord};
    float fraction = 1.0f;
    Vector3 point, normal;
    CollisionGeomEntry* entry = pool.SweepGeom(*sweep, start, end, &sweepFilter, &point, &normal, &fraction);
    if (entry == nullptr) return false;
    hit->fraction = fraction;
    hit->point = point;
    hit->normal = normal;
    hit->entry = entry;
    return true;
  }
  DynamicCastContext context{&filter};
  TreeCastQuery query{};
  query.start = start;
  query.end = end;
  query.maxFraction = 1.0f;
  query.callback = &CastThroughEntry;
  query.userWord = &context;
  if (!broadPhase.CastSegment(&query)) return false;
  // Fields not assigned here, such as the static item and the primitive, keep whatever the caller
  // left in them.
  hit->fraction = query.bestFraction;
  hit->point = vec::Add(start, vec::Scale(vec::Sub(end, start), query.bestFraction));
  hit->normal = query.result;
  hit->entry = static_cast<CollisionGeomEntry*>(query.bestOwner);
  return true;
}

}  // namespace zyn
