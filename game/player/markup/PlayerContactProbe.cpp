// Her probes along a frame's up axis: one keeps the normal of what it meets as her contact
// normal (the ladder's step check and the climb's end probe use it), the other keeps the
// normal of a classed surface as her ground normal.
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/core/math/Matrix.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/TraversalRays.h"

namespace zyn {

namespace player_contact_probe {
// Her forward direction . the ground's normal at or below this sets her facing-downhill flag.
constexpr float kFacingDownhill = 0.00001f;
Vector3 AlongZ(const Matrix& frame, float h) {
  return {frame.m[3][0] + frame.m[2][0] * h, frame.m[3][1] + frame.m[2][1] * h, frame.m[3][2] + frame.m[2][2] * h, 0.0f};
}
}  // namespace player_contact_probe

float Player::ProbeGround(const Matrix& frame, float low, float high) {
  namespace pcp = player_contact_probe;
  SimpleRayHit found{};
  if (!RayCastGameWorld(kTraversalProbeMask, pcp::AlongZ(frame, high), pcp::AlongZ(frame, low), &found, instance))
    return low;
  const Vector3& point = found.hit.point;
  const float dx = point.x - frame.m[3][0];
  const float dy = point.y - frame.m[3][1];
  const float dz = point.z - frame.m[3][2];
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (GetHitSurfaceClass(found.hit) == 0) return distance;
  groundNormal = found.hit.normal;
  lastGroundNormal = found.hit.normal;
  if (instance != nullptr) facingDownhill = Dot3(activity::ForwardOf(*instance), found.hit.normal) <= pcp::kFacingDownhill ? 1 : 0;
  return distance;
}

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
