#pragma once
// What an uber composite's joints ask of the physics world and of the fragment commands:
// making and freeing the physics joint of a definition, its two measures and anchors, and
// running a definition's fragment commands of one event. Until those subsystems install
// theirs, no physics joint is made and no command runs.
//
//   zyn::ScopedService<zyn::UberJointParts> use(zyn::UberJointPartsSlot(), recordingPhysics);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct UberJointDefinition;

class UberJointParts {
 public:
  virtual ~UberJointParts() = default;
  /// Makes the physics joint of the definition between section A (may be null) and B;
  /// null when it cannot be made.
  virtual void* CreateJoint(Instance& composite, const UberJointDefinition& definition, Instance* sectionA,
                            Instance& sectionB) = 0;
  /// Frees a joint CreateJoint made.
  virtual void FreeJoint(void* joint) = 0;
  /// The joint's linear and angular measures (by its type; 0 where its type has none).
  virtual void Measure(void* joint, float& linear, float& angular) = 0;
  /// The joint's world anchor on side A or B.
  virtual Vector3 WorldAnchor(void* joint, bool sideB) = 0;
  /// Runs the definition's fragment commands of the event on the receiver at the point.
  virtual void RunJointEvent(Instance& receiver, const UberJointDefinition& definition, uint32_t event,
                             const Vector3& at) = 0;
};

/// The parts in force.
ServiceSlot<UberJointParts>& UberJointPartsSlot();

}  // namespace zyn
