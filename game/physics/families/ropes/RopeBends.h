#pragma once
// How a rope bend follows its corner: each update sweeps how both rope segments at the bend
// would swing to the straight rope; a corner found moves the bend onto it (welded to what it
// wraps), a corner gone lets the bend slide towards the straight rope, faster each update,
// until it can be removed.
//
//   if (zyn::UpdateRopeBend(rope, bend, start, end)) bend.flags |= zyn::RopeBend::kRemove;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/physics/families/ropes/RopeSweeps.h"

namespace zyn {

struct GrappleRope;
struct RopeBend;

/// The sphere swept around a bend, and how far a new bend point stands off its corner.
inline constexpr float kRopeSweepRadius = 1.5f;
inline constexpr float kBendStandOff = 2.5f;
/// A bend without a corner slides this much more each update, at most kBendSlideMost.
inline constexpr float kBendSlideStep = 15.0f;
inline constexpr float kBendSlideMost = 200.0f;
/// The release message's value for a rope that met an owner forbidding ropes.
inline constexpr uintptr_t kGrappleReleaseForbidden = 9;

/// The rope around a bend: start, the bend point (the middle) and end.
struct RopeTriangle {
  Vector3 start;
  Vector3 bend;
  Vector3 end;
};

/// Pulls start and end towards the bend so that the straight line between them passes at most
/// 5 units from it (the sweeps look at the corner only); unchanged when start and end coincide.
RopeTriangle ClampRopeTriangle(const RopeTriangle& triangle);

/// One update of a bend between the rope's start and end; true when the bend can go.
bool UpdateRopeBend(GrappleRope& rope, RopeBend& bend, const Vector3& start, const Vector3& end);

}  // namespace zyn
