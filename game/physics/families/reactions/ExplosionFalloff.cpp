/*
 * Measures where a target lies in an explosion's ring and blends edge and centre values by the
 * resulting falloff.
 */
#include "game/physics/families/reactions/ExplosionFalloff.h"

#include <cmath>

namespace zyn {

ExplosionReach ReachOf(const Vector3& d, const ExplosionRing& ring) {
  ExplosionReach reach;
  const bool flat = ring.heightLimit > 0.0f;
  reach.distanceSquared = flat ? d.LengthSquaredXY() : d.LengthSquared();
  const float inner2 = ring.innerRadius * ring.innerRadius;
  // The inner bound is included and the outer is not: for a ring from 50 to 300, distance 50 is
  // hit and 300 is missed.
  reach.inReach = inner2 <= reach.distanceSquared && reach.distanceSquared < ring.radius * ring.radius &&
                  (!flat || std::fabs(d.z) < ring.heightLimit);
  // A ring of no width has nothing to fall off over: full strength.
  const float width = ring.radius - ring.innerRadius;
  // In that ring, distance 175 gives 1 - 125 / 250 = 0.5.
  reach.falloff = width != 0.0f ? 1.0f - (std::sqrt(reach.distanceSquared) - ring.innerRadius) / width : 1.0f;
  return reach;
}

float FalloffValue(float edge, float centre, float falloff) { return edge + (centre - edge) * falloff; }

float KnockBackStrength(float centre, float edge, float falloff) {
  return edge >= 0.0f ? FalloffValue(edge, centre, falloff) : centre;
}

}  // namespace zyn
