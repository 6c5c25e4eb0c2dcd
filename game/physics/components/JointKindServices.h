#pragma once
// What the physics joint component needs of the object joint services (their records and
// parameter layouts belong to the instance layer): a joint made by kind from an anchor matrix,
// the kind's parameter block, limit and motor sets applied by kind, and an effect list played
// at a point. The least services make the joint of each kind at the matrix's translation with
// its x and y rows as axes, apply no parameter block or set, and play nothing.
//
//   zyn::JointKindServices& joints = zyn::JointKindServicesSlot().Get();
//   zyn::PhysicsJoint* joint = joints.CreateJointByKind(world, zyn::JointKind::kHinge, a, b, anchor);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/physics/PhysicsJoint.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsWorld;
struct JointAxisSet;

class JointKindServices {
 public:
  virtual ~JointKindServices() = default;
  /// A joint of the kind between the bodies (a null: the world) at the anchor; null when the
  /// world has no joint left or no joint of the kind can be made ("physics: invalid joint type").
  virtual PhysicsJoint* CreateJointByKind(PhysicsWorld& world, JointKind kind, PhysicsBody* a, PhysicsBody* b,
                                          const Matrix& anchor) = 0;
  /// The definition's kind-specific parameters.
  virtual void ApplyParameters(PhysicsJoint& joint, JointKind kind, const uint8_t* block) = 0;
  virtual void ApplyLimitSet(PhysicsJoint& joint, JointKind kind, const JointAxisSet& set) = 0;
  virtual void ApplyMotorSet(PhysicsJoint& joint, JointKind kind, const JointAxisSet& set) = 0;
  /// Plays an effect list on the instance at a point.
  virtual void PlayEffects(Instance& instance, const uint8_t* effects, const Vector3& at) = 0;
};

class LeastJointKindServices final : public JointKindServices {
 public:
  PhysicsJoint* CreateJointByKind(PhysicsWorld& world, JointKind kind, PhysicsBody* a, PhysicsBody* b,
                                  const Matrix& anchor) override;
  void ApplyParameters(PhysicsJoint&, JointKind, const uint8_t*) override {}
  void ApplyLimitSet(PhysicsJoint&, JointKind, const JointAxisSet&) override {}
  void ApplyMotorSet(PhysicsJoint&, JointKind, const JointAxisSet&) override {}
  void PlayEffects(Instance&, const uint8_t*, const Vector3&) override {}
};

ServiceSlot<JointKindServices>& JointKindServicesSlot();

}  // namespace zyn
