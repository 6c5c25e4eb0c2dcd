#pragma once
// Whether a player can walk up to a character she would seize: nothing stands between them at
// her grab height, and the ground between them never steps by more than her step height.
//
//   if (zyn::HasClearApproach(player, npc)) ...
//   if (zyn::IsGroundWalkable(from, to, 20.0f)) ...

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The collision mask of the approach and ground rays.
inline constexpr uint32_t kApproachRayMask = 0x2418C7;
/// The player tuning floats (bytes) of the approach ray's height and the step height.
inline constexpr uint32_t kTuningApproachHeight = 1556;
inline constexpr uint32_t kTuningApproachStep = 1560;

/// A ray between the two raised by the approach height hits nothing (the player ignored), and
/// the ground between them is walkable with her step height. False unless `player` is one.
bool HasClearApproach(Instance* player, Instance* target);
/// Downward probes every 50 units from the lower point toward the higher one, and at the
/// higher one itself: each ground found is within `step` of the one before (starting from
/// b's height). True at once when the rise is within the step.
bool IsGroundWalkable(const Vector3& a, const Vector3& b, float step);

}  // namespace zyn
