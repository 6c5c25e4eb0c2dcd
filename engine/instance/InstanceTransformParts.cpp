#include "engine/instance/InstanceTransformParts.h"

namespace zyn {

namespace {

class LeastInstanceTransformParts final : public InstanceTransformParts {
 public:
  void MarkDrawableTransformDirty(Instance&) override {}
  bool IsAnimated(Instance&) override { return false; }
  bool EvaluatePose(Instance&, Matrix*, uint32_t) override { return false; }
  bool IsPosedByCinematic(Instance&) override { return false; }
  const Matrix* SplineRootMatrix(Instance&) override { return nullptr; }
  bool FollowsActiveSpline(Instance&) override { return false; }
  bool HasRagdoll(Instance&) override { return false; }
  uint32_t ModelBoneCount(Instance&) override { return 0; }
  RestBone ModelRestBone(Instance&, uint32_t) override { return {}; }
  bool FindSegmentMatrix(Instance&, uint8_t, int16_t, Matrix&) override { return false; }
  bool FindAnimatedFlags(Instance&, uint32_t&) override { return false; }
  bool HasNegativePoseByte(Instance&) override { return false; }
  void SetPoseDriven(Instance&, bool) override {}
  bool NetworkRefusesWriteBack(Instance&) override { return false; }
  bool IsCinematicDrivenPlayer(Instance&) override { return false; }
  void UpdateAttachedBody(Instance&) override {}
};

}  // namespace

ServiceSlot<InstanceTransformParts>& InstanceTransformPartsSlot() {
  static LeastInstanceTransformParts least;
  static ServiceSlot<InstanceTransformParts> slot(least);
  return slot;
}

}  // namespace zyn
