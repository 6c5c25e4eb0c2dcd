#pragma once
// Physics joints as object data describes them: a joint of one of the simulation's kinds
// made between two bodies from four world vectors, and the limit, motor and drive records
// (or a full definition holding all three) applied to it by its kind. Angular limits are
// given in degrees; motor speeds per second, converted to one 30 Hz frame and scaled by the
// joint's speed scale; motor forces of 0 or less are unlimited, scaled by its force scale.
//
//   zyn::PhysicsJoint* hinge = zyn::CreatePhysicsJoint(world, 1, nullptr, door, vectors);
//   if (hinge != nullptr) zyn::ApplyJointDefinition(*hinge, definitionBytes);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;
class PhysicsJoint;
class PhysicsWorld;

/// A joint target command of object data and game code (16 bytes).
struct JointTargetCommand {
  uint8_t kind;
  uint8_t reserved01[3];
  int32_t mode;
  float valueA;
  float valueB;
};
static_assert(sizeof(JointTargetCommand) == 16, "loaded joint target command");

/// A joint of the kind from the world's pool between body A (null: the world) and body B,
/// set up with the kind's vectors (V3 the anchor); null when the pool is empty. A kind
/// without a creation operation (6, 7 and any outside 1 to 5 and 8 to 12) is fatal.
PhysicsJoint* CreatePhysicsJoint(PhysicsWorld& world, uint32_t kind, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                 const Vector3 vectors[4]);
/// The limit record's pairs and enable flags, by the joint's kind (kinds without: nothing).
void ApplyJointLimits(PhysicsJoint& joint, const void* limitRecord);
/// The motor record's speeds and forces, converted and scaled, and their enable flags.
void ApplyJointMotors(PhysicsJoint& joint, const void* motorRecord);
/// The drive record's sets by the joint's kind and mode, then its drive byte, blend and the
/// two flags.
void ApplyJointDrive(PhysicsJoint& joint, const void* driveRecord);
/// Limits, motors and drive from a full definition (kinds 5, 6, 7, 11 and 12: drive only).
void ApplyJointDefinition(PhysicsJoint& joint, const void* definition);
/// The simulation kind of an object-data joint code; 0 for an unknown code.
uint32_t JointKindFromCode(uint32_t code);
/// The command's mode, with its two values copied out when its kind takes them (see the
/// kinds in the definition); 0 for kinds that take no mode.
int32_t ReadJointTargetCommand(const JointTargetCommand& command, float& valueA, float& valueB);

}  // namespace zyn
