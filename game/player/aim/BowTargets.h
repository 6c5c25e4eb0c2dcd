#pragma once
// The bow's aim validation: of the sensed candidates, the first whose target point the aim
// ray passes within the point's radius (beyond its minimum distance) is the bow's target.
//
//   zyn::BowTargetHit hit;
//   if (zyn::ValidateBowTargets(aim, candidates, count, &hit)) record.Take(hit);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class RCObject;
class WeaponAim;

/// The candidate the aim ray hit: its index in the list, the distance along the ray and the
/// point on the ray.
struct BowTargetHit {
  uint32_t index = 0;
  float distance = 0.0f;
  Vector3 point = {};
};

/// The item type of a bow.
inline constexpr int32_t kBowItemType = 10;
/// How far the aim ray reaches.
inline constexpr float kBowAimReach = 12000.0f;
/// A point whose two bones coincide is stretched this far along the aim.
inline constexpr float kBowPointStretch = 30.0f;
/// Candidates whose focus lies further than this behind the camera's plane are skipped.
inline constexpr float kBowCameraMargin = 10.0f;

/// Checks the candidates in order against her aim ray (the camera's, from her weapon's aim
/// origin when she holds one); true with the first hit. Nothing unless she holds a bow, and
/// online only when the rules allow aim assist.
bool ValidateBowTargets(WeaponAim& aim, RCObject* const* candidates, uint32_t count, BowTargetHit* hit);

/// The parameter along segment p0-p1 of its closest approach to segment q0-q1, and the
/// squared distance there.
float ClosestSegmentApproach(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1,
                             float* distanceSquared);

}  // namespace zyn
