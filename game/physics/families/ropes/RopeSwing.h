#pragma once
// The rope's swing angle: how far the rope leans from straight down, in the plane across a
// given normal (signed) or in any direction (normal zero).
//
//   zyn::RopeSpan span;
//   if (zyn::FindRopeSpan(rope, firstBend, &span)) angle = zyn::RopeSwingAngle(span, planeNormal);

#include "engine/core/math/Vector.h"

namespace zyn {

struct GrappleRope;
struct RopeBend;

/// The two ends of the swinging part of the rope.
struct RopeSpan {
  Vector3 near;
  Vector3 far;
};

/// The player's and the anchor's bodies when both exist; else the owner's hand and the first
/// bend's body (or the far body, or the hooked instance). False when an end is missing.
bool FindRopeSpan(const GrappleRope& rope, const RopeBend* firstBend, RopeSpan* out);

/// Radians between the rope (near to far) and straight down; with a nonzero normal n, of the
/// rope projected into the plane across down x n, negative when the removed part points along
/// down x n. 0 for a rope of no length.
float RopeSwingAngle(const RopeSpan& span, const Vector3& n);

}  // namespace zyn
