#pragma once
// Turning and facing helpers the HUD's world markers and the game's movers share: a ground
// direction turned towards another by a bounded angle, and the rotation that faces a
// direction.
//
//   zyn::Vector3 step;
//   zyn::TurnDirectionTowards(&step, toTarget, facing, 0.1f, 0.5f);   // 0.1 to 0.5 rad of turn

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The least and most turn that ask for no bound: the target direction itself.
inline constexpr float kUnboundedTurn = 3.1405928f;

/// The source direction, flattened to the ground, turned about z towards the flattened target
/// by the heading difference with its size clamped into [|minimumTurn|, |maximumTurn|] and its
/// sign kept. The target itself when the turn is unbounded (minimum at most 0, maximum at
/// least kUnboundedTurn) or a direction has no ground length.
void TurnDirectionTowards(Vector3* out, const Vector3& target, const Vector3& source, float minimumTurn,
                          float maximumTurn);

/// The rotation that faces `direction` (its negation is the facing axis) with z up; a
/// direction that points almost straight down keeps the instance's heading instead.
void QuaternionFacingDirection(Quaternion* out, const Instance& instance, const Vector3& direction);

}  // namespace zyn
