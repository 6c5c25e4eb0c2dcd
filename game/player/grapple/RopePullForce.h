#pragma once
// The rope's pull on a body the player drags by it: a horizontal force at the rope's point on
// the body that brings the point's velocity toward the one asked for, limited by her pull
// tuning (the factor times the body's mass, capped by the maximum) and her pull multiplier.
//
//   zyn::Rope::ApplyPullForce(player->instance, body, ropePoint, wantedVelocity);

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class PhysicsBody;

namespace Rope {

/// Wakes the body and adds at the world `point` the force (target - the point's velocity) x
/// mass / 4 with z = 0, its horizontal length held to the limit; nothing without a player
/// owner or a body.
void ApplyPullForce(Instance* owner, PhysicsBody* body, const Vector3& point, const Vector3& targetVelocity);

}  // namespace Rope
}  // namespace zyn
