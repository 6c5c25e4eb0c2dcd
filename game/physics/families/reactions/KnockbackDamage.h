#pragma once
// Damage with an optional knock-back, as the rope-constraint objects and the gameplay code
// deal it: a damage message to the target and, with a knock strength of at least 1, a
// knock-back message and a push of the bodies around the hit point.
//
//   zyn::DealDamageWithKnockback(source, target, hit, direction, 40.0f, type, 0, reaction, 300, 10.0f, 0);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Bits of strength the knock-back reads (the strength is a 16-bit value).
inline constexpr uint32_t kKnockStrengthMask = 0xFFFF;
/// Length of the push and reach of the blast that carries it.
inline constexpr float kKnockPushLength = 200.0f;
inline constexpr float kKnockPushRadius = 400.0f;

/// The push vector of a knock-back pitched `pitchDegrees` along `direction`: straight up below
/// -89 degrees, straight down from 90, otherwise the horizontal direction scaled by the cosine
/// with the height from the sine.
Vector3 KnockbackPush(const Vector3& direction, float pitchDegrees);

/// Sends "evTakeDamage" (the amount truncated, the damage type, subtype + 1) to the target;
/// with a knock strength of at least 1 also "evCollideForce" (the strength, the heading of the
/// reversed direction, the pitch in radians, the reaction id and the extra word) and a push
/// of the bodies around hit point + KnockbackPush.
void DealDamageWithKnockback(Instance* source, Instance& target, const Vector3& hitPoint, const Vector3& direction,
                             float amount, int32_t damageType, int32_t subtype, int32_t reactionId,
                             int32_t knockStrength, float pitchDegrees, int32_t extraWord);

}  // namespace zyn
