#pragma once
// The game's joints of uber composites: physics joints made from a joint definition between
// the rigid bodies of two sections (or one section and the world) at the definition's marker
// frame, freed, measured and given their motor and limit records through the physics world of
// the multibody client. A joint the world frees on its own (a body leaving) reaches the
// composite's list as broken; couplings are gears between two of its joints. The motorised
// section joint is a target drive aimed by the section's track each step; joint ranges are
// watches on the composite's rigid-body component; ropes meet the wind of the multibody
// step; ropes are rope simulations held by a rope joint, drawn by a rope renderable. Joints
// made and ranges crossed reach the uber-object scripts; a definition's events run its
// fragment commands.
//
//   static zyn::GameUberJointParts uberJoints;
//   zyn::UberJointPartsSlot().Install(uberJoints);   // InstallGamePhysicsServices does this

#include "engine/instance/components/uberjoints/UberJointParts.h"

namespace zyn {

class GameUberJointParts final : public UberJointParts {
 public:
  /// Joint kinds from `JointKindFromCode`; null without B's body, an unknown code or a full pool.
  void* CreateJoint(Instance& composite, const UberJointDefinition& definition, Instance* sectionA,
                    Instance& sectionB, uint8_t markerGroup, uint8_t markerIndex) override;
  /// A target drive on B's body at the composite's marker; null without B's body.
  void* CreateMotorisedJoint(Instance& composite, const UberJointDefinition& definition, Instance& sectionB) override;
  /// A gear between the two joints, reported broken to the first joint's composite.
  void* CreateCoupling(void* first, void* second, float ratio) override;
  /// A rope simulation from the settings block (a rope description), a rope joint taut at the
  /// ends' distance when B has a body, and a renderable with the simulation.
  UberRope CreateRope(Instance& composite, const UberJointDefinition& definition, const UberRopeEnds& ends) override;
  void FreeJoint(void* joint) override;
  void ReleaseRope(const UberRope& rope) override;

  uint8_t JointType(void* joint) override;
  /// The thresholds' measures by kind, from the joint's per-axis values.
  void Measure(void* joint, float& linear, float& angular) override;
  Vector3 WorldAnchor(void* joint, bool sideB) override;
  float JointValue(void* joint) override;
  float RestLength(void* joint) override;
  /// Motor and limit records by the joint's kind; range profiles belong to joint ranges.
  void ApplyRecord(void* joint, UberJointRecordKind kind, const void* record) override;
  void SetMotorEnabled(void* joint, int32_t axis, bool enabled) override;
  void SetEngaged(void* joint, bool engaged) override;
  /// The gear's engaged flag, ratio and accumulated references.
  UberCouplingState ReadCoupling(void* joint) override;
  void WriteCoupling(void* joint, const UberCouplingState& state) override;
  /// A slider side's anchor along its axis, as the gear measures it.
  float SideDisplacement(void* joint, bool sideB) override;

  bool HasBody(const Instance& instance) override;
  Vector3 BodyVelocity(const Instance* instance) override;
  void WakeBody(Instance& instance) override;
  /// The marker is model `group`'s marker `index`; the instance's own position without it.
  Vector3 MarkerPosition(const UberMarkerRef& marker) override;

  /// The multibody step's wind at the instance.
  Vector3 WindAt(const Instance& instance) override;
  void StraightenRope(void* rope, const Vector3& a, const Vector3& b) override;
  void SetRopeEnd(void* rope, bool last, const Vector3& point, const Vector3& velocity) override;
  /// The wind as a force on the free particles, one step of the scale, lengths restored.
  void StepRope(void* rope, const Vector3& wind, float scale) override;
  void SetRopeLength(const UberRope& rope, float jointLength, float drawnLength) override;
  void RefreshRopeRenderable(const UberRope& rope, const UberJointDefinition& definition) override;
  /// A watch on the composite's rigid-body component (false without one): the range record's
  /// axis, low and high, the key as its mode, reported through the composite's list.
  bool EnableJointRange(Instance& composite, uint32_t listIndex, const void* range,
                        const UberJointRangeKey& key) override;
  void DisableJointRange(Instance& composite, uint32_t listIndex, const void* range,
                         const UberJointRangeKey& key) override;
  /// The joint-made method of the instance's uber-object script, with the definition index.
  void OnJointCreated(Instance& instance, uint32_t definitionIndex) override;
  /// The range reached or left method of the instance's uber-object script, with the value.
  void OnJointRange(Instance& instance, bool reached, uint32_t value, uint32_t definitionIndex,
                    uint32_t rangeIndex) override;
  /// The definition's commands of the event (those without a sub-type filter) at the point.
  void RunJointEvent(Instance& receiver, const UberJointDefinition& definition, uint32_t event,
                     const Vector3& at) override;
};

}  // namespace zyn
