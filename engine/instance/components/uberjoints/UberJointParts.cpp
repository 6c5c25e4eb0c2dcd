/*
 * Supplies the do-nothing joint service that is in force until a real one is installed, and the
 * slot through which the joint list reaches whichever service is current. Makers return null,
 * queries return zero or false and commands have no effect, so callers need no check for a missing
 * service.
 */
#include "engine/instance/components/uberjoints/UberJointParts.h"

namespace zyn {

namespace {

class LeastUberJointParts final : public UberJointParts {
 public:
  // A null joint makes MakeParts fail, so Add returns false and lists nothing.
  void* CreateJoint(Instance&, const UberJointDefinition&, Instance*, Instance&, uint8_t, uint8_t) override {
    return nullptr;
  }
  void* CreateMotorisedJoint(Instance&, const UberJointDefinition&, Instance&) override { return nullptr; }
  void* CreateCoupling(void*, void*, float) override { return nullptr; }
  // An empty rope has neither joint nor rope, which MakeParts also treats as a refusal.
  UberRope CreateRope(Instance&, const UberJointDefinition&, const UberRopeEnds&) override { return {}; }
  void FreeJoint(void*) override {}
  void ReleaseRope(const UberRope&) override {}
  // Type 0 matches none of the slider, hinge and coupling types the list compares against.
  uint8_t JointType(void*) override { return 0; }
  // Both outputs are written, so a caller's uninitialised variables never get read.
  void Measure(void*, float& linear, float& angular) override { linear = angular = 0.0f; }
  Vector3 WorldAnchor(void*, bool) override { return {}; }
  float JointValue(void*) override { return 0.0f; }
  float RestLength(void*) override { return 0.0f; }
  void ApplyRecord(void*, UberJointRecordKind, const void*) override {}
  void SetMotorEnabled(void*, int32_t, bool) override {}
  void SetEngaged(void*, bool) override {}
  UberCouplingState ReadCoupling(void*) override { return {}; }
  void WriteCoupling(void*, const UberCouplingState&) override {}
  float SideDisplacement(void*, bool) override { return 0.0f; }
  bool HasBody(const Instance&) override { return false; }
  Vector3 BodyVelocity(const Instance*) override { return {}; }
  void WakeBody(Instance&) override {}
  Vector3 MarkerPosition(const UberMarkerRef&) override { return {}; }
  Vector3 WindAt(const Instance&) override { return {}; }
  void StraightenRope(void*, const Vector3&, const Vector3&) override {}
  void SetRopeEnd(void*, bool, const Vector3&, const Vector3&) override {}
  void StepRope(void*, const Vector3&, float) override {}
  void SetRopeLength(const UberRope&, float, float) override {}
  void RefreshRopeRenderable(const UberRope&, const UberJointDefinition&) override {}
  // False makes SetRange fail before it records a key.
  bool EnableJointRange(Instance&, uint32_t, const void*, const UberJointRangeKey&) override { return false; }
  void DisableJointRange(Instance&, uint32_t, const void*, const UberJointRangeKey&) override {}
  void OnJointCreated(Instance&, uint32_t) override {}
  void OnJointRange(Instance&, bool, uint32_t, uint32_t, uint32_t) override {}
  void RunJointEvent(Instance&, const UberJointDefinition&, uint32_t, const Vector3&) override {}
};

}  // namespace

ServiceSlot<UberJointParts>& UberJointPartsSlot() {
  // Function statics are built on first use, so the slot is ready even during static
  // initialisation elsewhere. The fallback is declared first and is therefore destroyed after the
  // slot that refers to it.
  static LeastUberJointParts least;
  static ServiceSlot<UberJointParts> slot(least);
  return slot;
}

}  // namespace zyn
