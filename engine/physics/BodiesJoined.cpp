#include "engine/physics/BodiesJoined.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"

namespace zyn {

namespace {

// True when `body` has a joint to `other` (null: to the world) that does not keep colliding.
bool HasNonCollidingJointTo(const PhysicsBody* body, const PhysicsBody* other) {
  for (const JointNode* node = body->jointNodes; node != nullptr; node = node->next) {
    if (node->other == other && (node->joint->flags & PhysicsJoint::kKeepColliding) == 0) return true;
  }
  return false;
}

}  // namespace

bool BodiesJoined(const PhysicsBody* a, const PhysicsBody* b) {
  if (b != nullptr) return HasNonCollidingJointTo(b, a);
  if (a != nullptr) return HasNonCollidingJointTo(a, nullptr);
  return true;
}

}  // namespace zyn
