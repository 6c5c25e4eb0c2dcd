/*
 * Resolves the rope's handles into its owner records and tells on which side of the rope a
 * direction lies.
 */
#include "game/physics/families/ropes/GrappleRope.h"

#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"

namespace zyn {

void SetRopeOwnerRecords(GrappleRope& rope) {
  // The records hold plain pointers, so they need setting again when either handle changes.
  rope.ownerRecord = ShapeUserRecord{GetInstance(rope.holder), nullptr, nullptr, nullptr};
  rope.shotRecord = ShapeUserRecord{GetInstance(rope.shot), nullptr, nullptr, nullptr};
}

float RopeSideOf(const GrappleRope& rope, const Vector3& direction) {
  const Vector3& from = rope.userBody != nullptr ? rope.userBody->position : rope.endPoint;
  const float rx = rope.anchorPoint.x - from.x;
  const float ry = rope.anchorPoint.y - from.y;
  // A rope going straight up by 10 with direction (-1, 0) gives 0 * 0 - 10 * -1 = 10.
  return rx * direction.y - ry * direction.x;
}

}  // namespace zyn
