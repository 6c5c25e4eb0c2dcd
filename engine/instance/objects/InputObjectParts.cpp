/*
 * Holds the slot through which the input family reaches controller, camera and animated component,
 * filled at first with neutral answers.
 */
#include "engine/instance/objects/InputObjectParts.h"

namespace zyn {

namespace {

class LeastInputObjectParts final : public InputObjectParts {
 public:
  float Axis(uint32_t) override { return 0.0f; }
  bool ButtonPressed(uint32_t) override { return false; }
  float CameraHeading() override { return 0.0f; }
  void SendAnimEvent(Instance&, uint32_t) override {}
  void AdvanceAnimation(Instance&, float) override {}
  void InstallAnimRequest(Instance&) override {}
  void NotifyRequestObjects(const void*) override {}
  void SetAnimTarget(Instance&, const Vector3&, const Quaternion&, float, bool) override {}
  void* HostedGraph(void*, uint32_t) override { return nullptr; }
  // On false the family's matrix query answers 0.
  bool TransformMatrix(Instance&, Matrix&) override { return false; }
};

}  // namespace

ServiceSlot<InputObjectParts>& InputObjectPartsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastInputObjectParts least;
  static ServiceSlot<InputObjectParts> slot(least);
  return slot;
}

}  // namespace zyn
