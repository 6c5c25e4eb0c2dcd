/*
 * Supplies the joint service used until another is installed: it makes no joint, reports zero
 * measures and anchors and runs no command, so callers can go through the slot without first
 * asking whether physics is present.
 */
#include "engine/instance/components/UberJointParts.h"

namespace zyn {

namespace {

class LeastUberJointParts final : public UberJointParts {
 public:
  void* CreateJoint(Instance&, const UberJointDefinition&, Instance*, Instance&) override { return nullptr; }
  void FreeJoint(void*) override {}
  void Measure(void*, float& linear, float& angular) override { linear = angular = 0.0f; }
  Vector3 WorldAnchor(void*, bool) override { return {}; }
  void RunJointEvent(Instance&, const UberJointDefinition&, uint32_t, const Vector3&) override {}
};

}  // namespace

ServiceSlot<UberJointParts>& UberJointPartsSlot() {
  static LeastUberJointParts least;
  static ServiceSlot<UberJointParts> slot(least);
  return slot;
}

}  // namespace zyn
