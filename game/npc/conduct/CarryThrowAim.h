#pragma once
// The aim, speed and direction of an NPC's throw: a target within 30 degrees of its facing is
// aimed at, one further round is thrown at its distance along the edge of that cone, and
// without a target the object flies the farthest toss range straight ahead; the aim rises by
// half the distance so the object lobs. The speed runs from the near speed at the near range
// to the far speed at the far range.
//
//   const ThrowAim aim = AimThrow(npc.position, heading, &target.position, angle, release, 1200.0f);
//   const zyn::Vector3 along = ThrowDirection(aim.point, body, forward);

#include "engine/core/math/Vector.h"

struct ThrowAim {
  zyn::Vector3 point = {};
  float distance = 0.0f;  ///< from the release point to the target, or the far range
};

/// Widest angle from the facing a throw goes out at (radians, 30 degrees).
inline constexpr float kWidestThrowAngle = 0.5235988f;

/// The aim of a throw released at `release` by an NPC at `position` whose heading is `heading`
/// (facing (sin, -cos)); `facingAngle` is the signed facing angle to `target` (null: none).
ThrowAim AimThrow(const zyn::Vector3& position, float heading, const zyn::Vector3* target, float facingAngle,
                  const zyn::Vector3& release, float farRange);
/// The throw speed at `distance`.
float ThrowSpeedAt(float distance, float nearRange, float farRange, float nearSpeed, float farSpeed);
/// (aim - from) normalised; `fallback` when the two coincide or the difference is not finite.
zyn::Vector3 ThrowDirection(const zyn::Vector3& aim, const zyn::Vector3& from, const zyn::Vector3& fallback);
