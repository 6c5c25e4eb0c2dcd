/*
 * Turns ray casts against a mesh or a primitive into crossing records with position, unit normal,
 * distance and fraction measured from the segment's start. Both queries pass their results through
 * one helper, and both write at most the given capacity and return the number written.
 */
#include "engine/collision/rays/SegmentIntersections.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/broadphase/StaticItemCasts.h"
#include "engine/collision/geometry/SegmentQueries.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {

namespace {

SegmentIntersection At(const Vector3& start, const Vector3& segment, float t, const Vector3& normal) {
  // Callers may pass a normal of any length, such as a raw cross product.
  Vector3 n = normal;
  n.NormalizeOrZero();
  const Vector3 along = vec::Scale(segment, t);
  return {vec::Add(start, along), n, along.Length(), t};
}

}  // namespace

uint32_t MeshSegmentQuery(SegmentIntersection* out, uint32_t capacity, const Vector3& start, const Vector3& end,
                          const StaticCollisionItem* mesh, uint32_t /*filter*/) {
  if (mesh == nullptr || mesh->model == nullptr || capacity == 0) return 0;
  TriangleHit hits[kMaxSegmentIntersections];
  // Capped by the local array, so a larger capacity still yields at most kMaxSegmentIntersections
  // crossings.
  const uint32_t asked = capacity < kMaxSegmentIntersections ? capacity : kMaxSegmentIntersections;
  const uint32_t count = StaticCollisionItem::RayCastAll(*mesh, 0xff, hits, asked, start, end);
  const Vector3 segment = vec::Sub(end, start);
  const auto* first = mesh->model->triangles.Get();
  for (uint32_t i = 0; i < count; ++i) {
    Vector3 corners[3];
    // The hit holds a pointer into the model's triangle array; its offset from the first triangle
    // is the index needed here.
    StaticCollisionItem::GetTriangle(*mesh, corners, static_cast<uint32_t>(hits[i].triangle - first));
    const Vector3 normal = Cross(vec::Sub(corners[1], corners[0]), vec::Sub(corners[2], corners[0]));
    out[i] = At(start, segment, hits[i].fraction, normal);
  }
  return count;
}

uint32_t PrimitiveSegmentQuery(SegmentIntersection* out, uint32_t capacity, const Vector3& start, const Vector3& end,
                               const CollisionGeomEntry& entry, uint32_t categoryMask) {
  if (capacity == 0 || (entry.filter.category & categoryMask) == 0) return 0;
  const Vector3 segment = vec::Sub(end, start);
  uint32_t count = 0;
  float t = 1.0f;
  Vector3 normal;
  if (RayCastEntry(&t, &normal, start, segment, entry)) out[count++] = At(start, segment, t, normal);
  // The way out is the way in of the reversed segment.
  float back = 1.0f;
  // Runs even when the first cast found nothing. A reversed hit at 0.25 lies at 0.75 from the
  // start, hence 1 - back.
  if (count < capacity && entry.type != kEntryPlane && RayCastEntry(&back, &normal, end, vec::Neg(segment), entry))
    out[count++] = At(start, segment, 1.0f - back, normal);
  return count;
}

}  // namespace zyn
