/*
 * Collects the instances whose collision shapes overlap an oriented box. The world is first asked
 * for shapes within the box's axis-aligned bounds, then each candidate with a user record gets an
 * exact test chosen by its entry type. One result is written per overlapping shape, so an instance
 * can occur more than once.
 */
#include <memory>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

/// Shapes the query collects before the exact tests.
constexpr uint32_t kBoxQueryCandidates = 256;
constexpr float kBoxQueryTolerance = 0.001f;
constexpr int32_t kBoxQueryBudget = 32;

/// The oriented box against the entry's own primitive.
bool BoxMeetsEntry(const RotatedBox& box, const GeomBox& boxGeom, const CollisionGeomEntry& entry) {
  if (entry.type == kEntryBox) {
    // Entry sizes are full widths while RotatedBox takes half extents: a size of 2, 4, 6 becomes
    // 1, 2, 3.
    return OrientedBoxesOverlap(box, {entry.position, vec::Scale(entry.size, 0.5f), entry.orientation});
  }
  if (entry.type == kEntryConvex && entry.geometry != nullptr) {
    // The convex geometry is used as it is, so the entry's placement goes in a matrix: rotation
    // from the quaternion, translation in row 3.
    Matrix pose;
    pose.FromQuaternion(entry.orientation);
    pose.m[3][0] = entry.position.x;
    pose.m[3][1] = entry.position.y;
    pose.m[3][2] = entry.position.z;
    return MprIntersect(PlacedGeom(boxGeom), PlacedGeom(*entry.geometry, pose), kBoxQueryTolerance, kBoxQueryBudget);
  }
  // The remaining types get a temporary shape, freed on return; when none can be made, the entry
  // counts as not overlapping.
  const std::unique_ptr<Geom> shape = entry.CreateGeom();
  return shape != nullptr &&
         MprIntersect(PlacedGeom(boxGeom), PlacedGeom(*shape), kBoxQueryTolerance, kBoxQueryBudget);
}

}  // namespace

uint32_t CollisionBoxQuery(const Vector3& centre, const Vector3& halfExtents, const Quaternion& rotation,
                           CollisionBoxHits* out) {
  out->count = 0;
  out->overflowed = false;
  GeomBox boxGeom(halfExtents);
  boxGeom.position = centre;
  boxGeom.orientation = rotation;
  Vector3 low, high;
  boxGeom.GetBounds(&low, &high);
  CollisionGeomEntry* candidates[kBoxQueryCandidates];
  const uint32_t count = GetCollisionWorld().QueryShapes(low, high, candidates, kBoxQueryCandidates);
  const RotatedBox box{centre, halfExtents, rotation};
  for (uint32_t i = 0; i < count; ++i) {
    Instance* instance = nullptr;
    const CollisionPrimRef* primitive = nullptr;
    if (!GetEntryInstances().GetShapeUser(*candidates[i], &instance, &primitive)) continue;
    if (!BoxMeetsEntry(box, boxGeom, *candidates[i])) continue;
    // Tested only once a further overlap is found, so exactly kCapacity overlaps fill the array
    // and leave `overflowed` false.
    if (out->count == CollisionBoxHits::kCapacity) {
      out->overflowed = true;
      break;
    }
    out->instances[out->count++] = instance;
  }
  return out->count;
}

}  // namespace zyn
