#pragma once
// Two target callbacks of her limb locks: a limb snapped onto the surface ahead of or behind
// its bone along her heading, and a limb held where its animated pose puts it (her hand offset
// moving the two targets apart while the global switch is on) when the chain can reach it.
// Each answers the world point the limb locks to; zero means none found.
//
//   const zyn::Vector3 out = zyn::LimbTarget::SnapToSurface(lock);
//   const zyn::Vector3 hand = zyn::LimbTarget::GetAnimatedBone(lock);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class GenericLimbLockController;
class Instance;

namespace LimbTarget {

/// The mask of the surface snap's ray.
inline constexpr uint32_t kSnapRayMask = 2365639;
/// The snap's ray runs this far behind and ahead of the bone.
inline constexpr float kSnapReach = 10.0f;

/// `bone` moved onto the hit of a ray from 10 behind it to 10 ahead of it along the direction
/// of the instance's heading, when that ray meets static geometry or a box; else `bone`.
Vector3 SnapPointToSurface(const Instance& instance, const Vector3& bone);
/// SnapPointToSurface for the lock's end bone where it stands now; zero for a lock without an
/// instance or an end bone.
Vector3 SnapToSurface(const GenericLimbLockController& lock);
/// The lock's two animated target coordinates (her hand offset added to the first and taken
/// from the second while the switch is on); the reach point when the chain reaches them about
/// her up axis, else zero; then the lock's final adjustment.
Vector3 GetAnimatedBone(const GenericLimbLockController& lock);

/// The global switch of the hand offset (off until set).
void SetHandOffsetSwitch(bool on);
bool HandOffsetSwitch();

}  // namespace LimbTarget
}  // namespace zyn
