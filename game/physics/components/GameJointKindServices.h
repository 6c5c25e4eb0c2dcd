#pragma once
// The game's joint services for the physics joint component: joints made by kind over the
// object-data joint functions, the anchor matrix's rows as the joint record's four vectors
// (rows 0-2 the axes, row 3 the anchor); the parameter block applied as a full joint
// definition (limits, motors, drive); limit and motor sets as the standalone records. Effect
// lists are not played yet (no effect service reaches this layer).
//
//   static zyn::GameJointKindServices joints;
//   zyn::JointKindServicesSlot().Install(joints);

#include "game/physics/components/JointKindServices.h"

namespace zyn {

class GameJointKindServices final : public JointKindServices {
 public:
  PhysicsJoint* CreateJointByKind(PhysicsWorld& world, JointKind kind, PhysicsBody* a, PhysicsBody* b,
                                  const Matrix& anchor) override;
  void ApplyParameters(PhysicsJoint& joint, JointKind kind, const uint8_t* block) override;
  void ApplyLimitSet(PhysicsJoint& joint, JointKind kind, const JointAxisSet& set) override;
  void ApplyMotorSet(PhysicsJoint& joint, JointKind kind, const JointAxisSet& set) override;
  void PlayEffects(Instance&, const uint8_t*, const Vector3&) override {}
};

}  // namespace zyn
