#pragma once
// The target of her limb locks of callback kind 10: the surface the lock's probe meets on the
// line from the limb's bone toward bone 1 (a foot probes up and down its leg), taken only when
// it lies on bone 1's side of the bone, and held within 2.0 of the point the limb is locked to
// while the lock is engaged and her bone 0 stays within 2.0 of her position.
//
//   lock.SetProbeCallback(...);                         // through LimbTarget::Install
//   const zyn::Vector3 point = zyn::LimbLock_Kind10Target(lock);   // zero: no target

#include "engine/core/math/Vector.h"

namespace zyn {

class GenericLimbLockController;

namespace LimbKind10 {

/// How far the new target may lie from the locked point, and bone 0 from her position, for
/// the locked point to hold the limb back.
inline constexpr float kReachLimit = 2.0f;

}  // namespace LimbKind10

/// The lock's new target (also handed to the lock with the probe direction as its normal), or
/// zero when the bone lines up with bone 1, the probe meets nothing, or the surface lies
/// beyond the bone: the lock keeps that zero answer as its point and lets the limb go.
Vector3 LimbLock_Kind10Target(GenericLimbLockController& lock);

}  // namespace zyn
