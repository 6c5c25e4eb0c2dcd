#include "engine/world/markup/MarkupServices.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {
class LeastMarkupServices final : public MarkupServices {
 public:
  bool OwnerFrame(Instance& owner, int16_t /*bone*/, Matrix& out) override {
    out.SetIdentity();  // the world matrix keeps the output's fourth column
    owner.GetWorldMatrix(out);
    return true;
  }
  // With the previous frame equal to the current one, an owner shows no movement between frames.
  bool OwnerPreviousFrame(Instance& owner, int16_t bone, Matrix& out) override { return OwnerFrame(owner, bone, out); }
  bool OwnerHidesMarkups(Instance& /*owner*/, bool /*attached*/) override { return false; }
  bool OwnerBodyVelocity(Instance& /*owner*/, Vector3& /*out*/) override { return false; }
  bool OwnerSegment(Instance& /*owner*/, Vector3& /*first*/, Vector3& /*second*/) override { return false; }
  bool ModelMarkups(Instance& /*owner*/, MarkupData*& /*table*/, uint32_t& /*count*/) override { return false; }
  Vector3 UnitSceneOffset(StreamUnit& /*unit*/) override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  bool SubjectLedgeAngle(Instance& /*subject*/, int16_t& /*degrees*/) override { return false; }
  float FrameTimeScale() override { return 1.0f; }
  void AddMarkupEffect(Markup& /*markup*/) override {}
  void DropMarkupEffect(Markup& /*markup*/) override {}
  bool IsOfflineOrHost() override { return true; }
  bool MirrorSettled() override { return false; }
  void MirrorUpdate(uint32_t /*index*/, const Markup& /*markup*/) override {}
  void MirrorRemove(uint32_t /*index*/) override {}
  bool PublishMirror() override { return false; }
};
}  // namespace

ServiceSlot<MarkupServices>& MarkupServicesSlot() {
  // Declared before the slot, so it exists when the slot is built from it and is destroyed after
  // it.
  static LeastMarkupServices least;
  static ServiceSlot<MarkupServices> slot(least);
  return slot;
}

}  // namespace zyn
