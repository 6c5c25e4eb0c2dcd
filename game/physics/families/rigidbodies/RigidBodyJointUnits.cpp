/*
 * Turns away axes outside 0 to 2, then picks the unit by physics kind, where one kind can mix
 * units: a cylinder joint slides on axis 0 but turns on axis 1. Unlisted kinds have no unit.
 */
#include "game/physics/families/rigidbodies/RigidBodyJointUnits.h"

#include "engine/physics/PhysicsJoint.h"

namespace zyn {

JointAxisUnit RigidBodyJointAxisUnit(uint8_t kind, int32_t axis) {
  if (axis < 0 || axis > 2) return JointAxisUnit::kNone;
  switch (static_cast<JointKind>(kind)) {
    case JointKind::kHinge:
    case JointKind::kUniversal:
      return JointAxisUnit::kAngular;
    case JointKind::kCylinder:
    case JointKind::kSlidingUniversal:
      return axis == 0 ? JointAxisUnit::kLinear : JointAxisUnit::kAngular;
    case JointKind::kSlider:
    case JointKind::kOrientationLock:
    case JointKind::kPointVelocityDrive:
      return JointAxisUnit::kLinear;
    case JointKind::kPlanar:
      return axis == 2 ? JointAxisUnit::kAngular : JointAxisUnit::kLinear;
    default:
      return JointAxisUnit::kNone;
  }
}

}  // namespace zyn
