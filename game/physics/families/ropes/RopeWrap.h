#pragma once
// The corners a rope wraps around as it moves: both segments of the rope's quadrilateral of
// motion are swept (a little short of their ends, which sit on known bends) and each corner
// found is stood off its surface.
//
//   zyn::RopeContact found[16];
//   int32_t count = zyn::FindRopeWrapContacts(quad, found, rope.ownerRecord, 16);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/physics/families/ropes/RopeParts.h"

namespace zyn {

struct ShapeUserRecord;

/// Two rope segments: points 0 to 1 and 2 to 3.
struct RopeQuad {
  Vector3 points[4];
};

/// Each segment end is cut back by this much, or by kRopeEndShare of a short segment.
inline constexpr float kRopeEndCut = 3.0f;
inline constexpr float kRopeEndShare = 0.45f;
/// Contacts each segment sweep may give.
inline constexpr uint32_t kRopeSegmentContacts = 16;

/// Sweeps the two segments (ends cut back, radius 1.5) against the game world's entries near
/// each and writes at most `capacity` contacts, each moved 2.5 off its surface: their count, or
/// -1 when an owner in the way forbids ropes.
int32_t FindRopeWrapContacts(const RopeQuad& quad, RopeContact* out, const ShapeUserRecord& ropeOwner,
                             uint32_t capacity);

}  // namespace zyn
