#pragma once
// The measures sense conditions compare: distances and angles from the sensor frame, the
// camera tests, the angle score of a target seen along a direction, and a candidate's sense
// range and priority from its sensible component.
//
//   const float degrees = zyn::MeasureFromSensor(4, condition, frame, point);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/senses/SenseTargetList.h"

namespace zyn {

class Instance;

/// Squared xyz distance.
inline float DistanceSquared3(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

/// The measure of a geometric condition kind (1 distance, 2 squared horizontal distance,
/// 3 absolute height difference, 4 angle to the condition's direction, 5 the same on the
/// horizontal plane, 6 difference of elevations; angles in degrees) of a point seen from the
/// sensor frame; 0 for other kinds.
float MeasureFromSensor(int16_t kind, const SenseCondition& condition, const SenseFrame& frame, const Vector3& point);
/// Whether the directions from the player and from the camera to the point differ by less
/// than the limit angle (90 degrees when the limit is not above 0.001); false when either
/// cannot be normalised.
bool CameraAgrees(const Vector3& player, const Vector3& camera, const Vector3& point, float limitDegrees);
/// Whether the ray from `origin` along `axis` meets, ahead of the origin, the sphere.
bool RayMeetsSphere(const Vector3& origin, const Vector3& axis, const Vector3& centre, float radius);

/// A candidate's sense range and priority: its sensible component's own value when set, else
/// its data's (160 and 2 without a component, for a target point, or when the entry no
/// longer names the candidate).
float GetSensibleRange(Instance* candidate, const SenseTargetEntry& entry);
float GetSensiblePriority(Instance* candidate, const SenseTargetEntry& entry);

}  // namespace zyn
