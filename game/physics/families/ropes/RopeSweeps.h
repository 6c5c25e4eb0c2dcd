#pragma once
// The rope's swept tests: a sphere swept along a stretch of rope against the collision entries
// near it (boxes, capsules and spheres), passing over the rope's owner, what the owner is
// attached to when asked, switched-off collision and objects ropes ignore, and the swings of
// both segments at a bend built from such sweeps. An owner that forbids ropes stops a sweep
// with -1.
//
//   CollisionGeomEntry* near[zyn::kRopeSweepEntries * 2];
//   uint32_t count = zyn::GatherRopeEntries(world, low, high, near);
//   int32_t found = zyn::SweepRopeSegment(sweep, {near, count}, contacts, 16);

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/physics/families/ropes/RopeParts.h"

namespace zyn {

class CollisionWorld;
struct CollisionGeomEntry;
struct ShapeUserRecord;

/// Static and dynamic entries a rope sweep considers, each.
inline constexpr uint32_t kRopeSweepEntries = 24;
/// A sweep's box is the swept points' box widened by this on each side.
inline constexpr float kRopeSweepMargin = 50.0f;
/// An object of this id never stops a rope.
inline constexpr uint32_t kRopeIgnoredObjectId = 33;

/// A rope swinging about `apex` while its other end moves from `from` to `to`.
struct RopeSwingTriangle {
  Vector3 apex;
  Vector3 from;
  Vector3 to;
};

/// Samples along a swing's far edge are spaced by the sweep's diameter, at most this many.
inline constexpr int32_t kMaxSwingSamples = 256;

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

/// GatherRopeEntries over the game world, in the points' box widened by kRopeSweepMargin; 0
/// without a world.
uint32_t GatherRopeEntriesNear(std::span<const Vector3> points, CollisionGeomEntry** out);

/// Sweeps the segment against the entries in order; writes at most `capacity` contacts, each
/// moved back along its normal by the first contact's separation, with the touched entry's owner.
/// Returns their count, 0 when the ends coincide, -1 when an owner that forbids ropes is hit.
int32_t SweepRopeSegment(const RopeSegmentSweep& sweep, std::span<CollisionGeomEntry* const> entries,
                         RopeContact* out, uint32_t capacity);

/// Sweeps the two swings (the game world's entries near their six points): each gives the
/// contact of its first sample that meets something. One contact is the answer; with two the
/// point lies on the first's line from its apex at the two distances' average, with the first's
/// normal and owner. 1 with a contact, 0 without, -1 when an owner that forbids ropes is met.
int32_t SweepRopeTriangle(RopeContact* out, const RopeSwingTriangle (&swings)[2], const ShapeUserRecord& ropeOwner,
                          float radius);

/// A rope segment moving from `from[0]`-`from[1]` to `to[0]`-`to[1]`.
struct RopeSegmentMotion {
  Vector3 from[2];
  Vector3 to[2];
};

/// Sweeps the segment's positions across its motion, a sweep's diameter apart (the game world's
/// entries near its four points), gathering at most `capacity` contacts: their count, or -1
/// when an owner that forbids ropes is met.
int32_t SweepRopeQuad(RopeContact* out, uint32_t capacity, const RopeSegmentMotion& motion,
                      const ShapeUserRecord& ropeOwner, float radius);

}  // namespace zyn
