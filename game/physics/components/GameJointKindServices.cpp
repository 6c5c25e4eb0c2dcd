/*
 * Forwards joint creation, parameters, limits and motors to the object-data joint functions.
 */
#include "game/physics/components/GameJointKindServices.h"

#include "engine/physics/ObjectDataJoints.h"
#include "game/physics/components/JointDefs.h"

namespace zyn {

namespace {

constexpr int kJointVectors = 4;

}  // namespace

PhysicsJoint* GameJointKindServices::CreateJointByKind(PhysicsWorld& world, JointKind kind, PhysicsBody* a,
                                                       PhysicsBody* b, const Matrix& anchor) {
  // Body b is required; a is passed on unchecked, null included.
  if (b == nullptr) return nullptr;
  Vector3 vectors[kJointVectors];
  for (int row = 0; row < kJointVectors; ++row) {
    // The row's fourth element is dropped and w is set to 0, so a row of (1, 2, 3, 1) becomes (1,
    // 2, 3, 0).
    vectors[row] = Vector3{anchor.m[row][0], anchor.m[row][1], anchor.m[row][2], 0.0f};
  }
  // A kind without a creation from object data (the target drive among them) is fatal there.
  return CreatePhysicsJoint(world, static_cast<uint32_t>(kind), a, b, vectors);
}

void GameJointKindServices::ApplyParameters(PhysicsJoint& joint, JointKind, const uint8_t* block) {
  // The kind is not passed on here or in the two setters below, so the called function has just
  // the joint and the bytes to go by.
  ApplyJointDefinition(joint, block);
}

void GameJointKindServices::ApplyLimitSet(PhysicsJoint& joint, JointKind, const JointAxisSet& set) {
  ApplyJointLimits(joint, set.bytes);
}

void GameJointKindServices::ApplyMotorSet(PhysicsJoint& joint, JointKind, const JointAxisSet& set) {
  ApplyJointMotors(joint, set.bytes);
}

}  // namespace zyn
