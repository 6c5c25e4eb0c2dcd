/*
 * Makes a joint of a given kind between two bodies at an anchor matrix. The world hands out a
 * joint, the kind's set-up fills it from the matrix, and a kind without such a set-up sends the
 * joint back to the world and yields null.
 */
#include "game/physics/components/JointKindServices.h"

#include "engine/core/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

Vector3 Row(const Matrix& m, int row) { return Vector3{m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

// The set-up of a kind at a point with the matrix's first two rows as axes; false for a kind
// with no set-up from an anchor.
bool SetUpByKind(PhysicsJoint& joint, JointKind kind, PhysicsBody* a, PhysicsBody* b, const Matrix& anchor) {
  const Vector3 p = anchor.GetTranslation();
  const Vector3 point{p.x, p.y, p.z, 0.0f};
  const Vector3 x = Row(anchor, 0);
  const Vector3 y = Row(anchor, 1);
  switch (kind) {
    case JointKind::kHinge: joint.SetupHinge(a, b, point, x); return true;
    case JointKind::kCylinder: joint.SetupCylinder(a, b, point, x); return true;
    case JointKind::kSlider: joint.SetupSlider(a, b, point, x); return true;
    case JointKind::kPlanar: joint.SetupPlanar(a, b, point, x, y); return true;
    case JointKind::kBall: joint.SetAnchor(a, b, point); return true;
    case JointKind::kUniversal: joint.SetupUniversal(a, b, point, x, y); return true;
    case JointKind::kSlidingUniversal: joint.SetupSlidingUniversal(a, b, point, x, y); return true;
    case JointKind::kOrientationLock: joint.SetupOrientationLock(a, b, point); return true;
    case JointKind::kFixed: joint.SetupFixed(a, b, point); return true;
    case JointKind::kPointVelocityDrive: joint.SetupPointVelocityDrive(a, b, point, point); return true;
    // Gears, pulleys and ropes land here: they join two joints or take several points, which one
    // matrix can't give.
    default: return false;
  }
}

}  // namespace

PhysicsJoint* LeastJointKindServices::CreateJointByKind(PhysicsWorld& world, JointKind kind, PhysicsBody* a,
                                                        PhysicsBody* b, const Matrix& anchor) {
  // Body A may be null for the world, but not body B; testing before the allocation leaves nothing
  // to give back.
  if (b == nullptr) return nullptr;
  PhysicsJoint* joint = world.AllocJoint();
  if (joint == nullptr) return nullptr;
  if (!SetUpByKind(*joint, kind, a, b, anchor)) {
    Log("physics: invalid joint type %d", static_cast<int>(kind));
    world.FreeJoint(joint);
    return nullptr;
  }
  return joint;
}

ServiceSlot<JointKindServices>& JointKindServicesSlot() {
  // Declared before the slot that is handed it, so it is built first and destroyed last.
  static LeastJointKindServices least;
  static ServiceSlot<JointKindServices> slot(least);
  return slot;
}

}  // namespace zyn
