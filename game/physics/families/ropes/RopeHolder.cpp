/*
 * Welds what the player carries to the rope's far body, and restarts the swing from an anchor
 * point above or below the player's position. Both functions get the hand point from the RopeParts
 * service and stop when it has none.
 */
#include "game/physics/families/ropes/RopeHolder.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeParts.h"

namespace zyn {

bool AttachRopeToCarriedObject(GrappleRope& rope, Instance& player, Vector3* handPoint) {
  RopeParts& parts = RopePartsSlot().Get();
  if (!parts.HoldsCarriedOnRope(player) || GetInstance(rope.hooked) == nullptr) return false;
  // The hand point may already be written when a later test returns false, so the return value
  // decides whether a joint exists.
  if (!parts.HandPoint(player, handPoint)) return false;
  PhysicsBody* carried = parts.CarriedBody(player);
  PhysicsWorld* world = GetMultibodyClient().World();
  if (carried == nullptr || rope.farBody == nullptr || world == nullptr) return false;
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) return false;
  joint->SetupFixed(carried, rope.farBody, *handPoint);
  joint->removalCallback = nullptr;
  rope.carriedJoint = joint;
  return true;
}

bool ResetRopeAnchorPoint(GrappleRope& rope, const RopeBend* firstBend, Instance& player, Vector3* handPoint) {
  if (!RopePartsSlot().Get().HandPoint(player, handPoint)) return false;
  // Player at (10, 20, 0) and hand at (14, 25, 50) give (10, 20, 50).
  rope.anchorPoint = {player.position.x, player.position.y, handPoint->z, 0.0f};
  if (firstBend != nullptr && firstBend->body != nullptr) {
    rope.start = firstBend->body->position;
  } else if (rope.farBody != nullptr) {
    rope.start = rope.farBody->position;
  }
  rope.swingAngle = 0.0f;
  rope.swingSpeed = 0.0f;
  return true;
}

}  // namespace zyn
