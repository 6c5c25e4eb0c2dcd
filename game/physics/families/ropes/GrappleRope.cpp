#include "game/physics/families/ropes/GrappleRope.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

void SetRopeOwnerRecords(GrappleRope& rope) {
  rope.ownerRecord = ShapeUserRecord{GetInstance(rope.holder), nullptr, nullptr, nullptr};
  rope.shotRecord = ShapeUserRecord{GetInstance(rope.shot), nullptr, nullptr, nullptr};
}

}  // namespace zyn
