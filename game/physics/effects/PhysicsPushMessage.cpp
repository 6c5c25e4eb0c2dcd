/*
 * Settles one application point for impulse and force, then wakes the body and applies the push.
 */
#include "game/physics/effects/PhysicsPushMessage.h"

#include "engine/physics/PhysicsBody.h"

namespace zyn {

void ApplyPhysicsPush(PhysicsBody& body, const PhysicsPushMessage& push) {
  // A push aimed at the world origin therefore acts at the body's position.
  const Vector3 at = push.point.IsNearZero() ? body.position : push.point;
  body.Wake();
  if (!push.impulse.IsNearZero()) body.ApplyImpulseAtPoint(push.impulse, at);
  if (!push.force.IsNearZero()) body.AddForceAtPoint(push.force, at);
  if (!push.torque.IsNearZero()) body.AddTorque(push.torque);
}

}  // namespace zyn
