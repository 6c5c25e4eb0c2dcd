#pragma once
// The rope's swept segment test: a sphere swept along a stretch of rope against the collision
// entries near it (boxes, capsules and spheres), passing over the rope's owner, what the owner
// is attached to when asked, switched-off collision and objects ropes ignore. An owner that
// forbids ropes stops the sweep with -1.
//
//   CollisionGeomEntry* near[zyn::kRopeSweepEntries * 2];
//   uint32_t count = zyn::GatherRopeEntries(world, low, high, near);
//   int32_t found = zyn::SweepRopeSegment(sweep, {near, count}, contacts, 16);

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/physics/families/RopeParts.h"

namespace zyn {

class CollisionWorld;
struct CollisionGeomEntry;

/// Static and dynamic entries a rope sweep considers, each.
inline constexpr uint32_t kRopeSweepEntries = 24;
/// A sweep's box is the swept points' box widened by this on each side.
inline constexpr float kRopeSweepMargin = 50.0f;
/// An object of this id never stops a rope.
inline constexpr uint32_t kRopeIgnoredObjectId = 33;

struct RopeSegmentSweep {
  const ShapeUserRecord* ropeOwner;
  Vector3 start;
  Vector3 end;
  float radius;
  bool stopAtFirst;     ///< stop after the first entry that gave contacts
  bool skipAttachment;  ///< pass over the instance the rope's owner is attached to
};

/// The entries whose boxes overlap the box: up to kRopeSweepEntries static ones first, then up
/// to kRopeSweepEntries dynamic ones. `out` holds 2 x kRopeSweepEntries; returns the count.
uint32_t GatherRopeEntries(const CollisionWorld& world, const Vector3& low, const Vector3& high,
                           CollisionGeomEntry** out);

/// Sweeps the segment against the entries in order; writes at most `capacity` contacts, each
/// moved back along its normal by the first contact's separation, with the touched entry's owner.
/// Returns their count, 0 when the ends coincide, -1 when an owner that forbids ropes is hit.
int32_t SweepRopeSegment(const RopeSegmentSweep& sweep, std::span<CollisionGeomEntry* const> entries,
                         RopeContact* out, uint32_t capacity);

}  // namespace zyn
