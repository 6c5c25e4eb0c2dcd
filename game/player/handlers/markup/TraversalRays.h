#pragma once
// The rays of the traversal handlers: a segment cast against the game's collision world
// with a collision mask, ignoring the player's own instance, answering the hit point, its
// normal and its distance from the start.
//
//   zyn::TraversalRayHit hit;
//   if (zyn::CastTraversalRay(owner, from, to, zyn::kTraversalProbeMask, &hit)) ... hit.distance

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The mask of her probes of the solid world: the ledge, wall, headroom, climb-out and zipline
/// probes, the ground probe under her and the drop after a levelling.
inline constexpr uint32_t kTraversalProbeMask = 0x2418C7;

struct TraversalRayHit {
  Vector3 point;
  Vector3 normal;
  float distance;  ///< from the ray's start to the hit
  bool dynamic;    ///< a shape of an instance (else the static world)
  Instance* instance;  ///< the shape's owner on a dynamic hit, when the shape names one; else null
};

/// Casts from `from` to `to`; true with `hit` filled when something was hit.
bool CastTraversalRay(Instance* ignore, const Vector3& from, const Vector3& to, uint32_t mask, TraversalRayHit* hit);

}  // namespace zyn
