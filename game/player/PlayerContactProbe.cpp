// Her probe along a frame's up axis, which keeps the normal of what it meets as her contact
// normal (the ladder's step check and the climb's end probe use it).
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "game/player/Player.h"
#include "game/player/handlers/TraversalRays.h"

namespace zyn {

float Player::ProbeAlongZ(const Matrix& frame, float from, float to) {
  const Vector3 origin = {frame.m[3][0], frame.m[3][1], frame.m[3][2], 0.0f};
  const Vector3 axis = {frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f};
  const Vector3 start = {origin.x + axis.x * from, origin.y + axis.y * from, origin.z + axis.z * from, 0.0f};
  const Vector3 end = {origin.x + axis.x * to, origin.y + axis.y * to, origin.z + axis.z * to, 0.0f};
  TraversalRayHit hit;
  if (!CastTraversalRay(instance, start, end, kTraversalProbeMask, &hit)) return to;
  previousContactNormal = contactNormal;
  contactNormal = hit.normal;
  // The hit's distance runs from the start along a unit axis; a longer axis scales it.
  const float axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const float along = axisLength > 0.0f ? hit.distance / axisLength : 0.0f;
  return from + (to >= from ? along : -along);
}

}  // namespace zyn
