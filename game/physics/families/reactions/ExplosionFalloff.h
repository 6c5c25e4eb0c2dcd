#pragma once
// Who an explosion reaches and how hard: a target is in reach inside the ring between the inner
// radius and the radius (and, with a height limit, within that height of the centre, measuring
// the ring flat); damage and knock-back fall off linearly from the centre's values at the inner
// radius to the edge's at the radius.
//
//   zyn::ExplosionReach reach = zyn::ReachOf(centre - point, ring);
//   if (reach.inReach) damage = zyn::FalloffValue(edgeDamage, centreDamage, reach.falloff);

#include "engine/core/math/Vector.h"

namespace zyn {

struct ExplosionRing {
  float radius;
  float innerRadius;
  float heightLimit;  ///< 0 or below: none
};

struct ExplosionReach {
  bool inReach;
  float distanceSquared;  ///< flat (x, y) with a height limit, else full
  float falloff;          ///< 1 at the inner radius, 0 at the radius
};

/// `d` = centre - target point.
ExplosionReach ReachOf(const Vector3& d, const ExplosionRing& ring);

/// edge + (centre - edge) x falloff.
float FalloffValue(float edge, float centre, float falloff);

/// The knock-back strength: the centre's, or with an edge strength of 0 or more the falloff
/// between them.
float KnockBackStrength(float centre, float edge, float falloff);

}  // namespace zyn
