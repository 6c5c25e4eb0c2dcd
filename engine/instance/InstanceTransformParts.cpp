/*
 * Answers the transform code's questions with what the instance layer knows by itself: the
 * drawable to mark dirty and the rest bones of the current model. Questions about animation,
 * splines, ragdolls, cinematics and networking get a fixed "no" or null. The one shared instance
 * also fills the slot at its start, so the transform code has parts to call before others are
 * installed. Bone reads need an order: ask for the count first, then for indices below it.
 */
#include "engine/instance/InstanceTransformParts.h"

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {

namespace {

class InstanceLayerTransformParts final : public InstanceTransformParts {
 public:
  // Only the drawable mark and the model's bones: every group answers "none".
  uint32_t Features() override { return 0; }
  // Every rebuild asks this: the table is found once, and its find is inline.
  void MarkDrawableTransformDirty(Instance& instance) override {
    const InstanceHandle h = instance.handle;
    // An instance without a drawable has nothing to mark. Both words of the handle go into the
    // lookup, not the slot alone.
    if (InstanceDrawable* drawable = drawables_.Find(h.slotIndex, h.uniqueId)) drawable->MarkTransformDirty();
  }
  bool IsAnimated(Instance&) override { return false; }
  bool EvaluatePose(Instance&, Matrix*, uint32_t) override { return false; }
  bool IsPosedByCinematic(Instance&) override { return false; }
  const Matrix* SplineRootMatrix(Instance&) override { return nullptr; }
  bool FollowsActiveSpline(Instance&) override { return false; }
  bool HasRagdoll(Instance&) override { return false; }
  // Gives 0 when the model is missing or has no bones, so a loop up to this count never reaches
  // ModelRestBone without data.
  uint32_t ModelBoneCount(Instance& instance) override {
    const ObjectModel* model = CurrentModelRecord(instance);
    return model != nullptr && model->bones != nullptr ? model->boneCount : 0;
  }
  RestBone ModelRestBone(Instance& instance, uint32_t index) override {
    // Checks neither the model, its bones nor the index: the caller must keep `index` below
    // ModelBoneCount for the same current model.
    const SkeletonSegment& bone = CurrentModelRecord(instance)->bones.Get()[index];
    // The pivot's three coordinates are copied, with the fourth component set to 0.
    return {bone.parent, {bone.pivot[0], bone.pivot[1], bone.pivot[2], 0.0f}};
  }
  bool FindSegmentMatrix(Instance&, uint8_t, int16_t, Matrix&) override { return false; }
  bool FindAnimatedFlags(Instance&, uint32_t&) override { return false; }
  bool HasNegativePoseByte(Instance&) override { return false; }
  void SetPoseDriven(Instance&, bool) override {}
  bool NetworkRefusesWriteBack(Instance&) override { return false; }
  bool IsCinematicDrivenPlayer(Instance&) override { return false; }
  void UpdateAttachedBody(Instance&) override {}

 private:
  // Bound once, when the parts are built, so the table must stay at the same place for as long as
  // they are used.
  ComponentTable<InstanceDrawable>& drawables_ = DrawableTable();
};

}  // namespace

// Being a function-local static, it is ready even when another file's static initializer asks for
// it.
InstanceTransformParts& LeastInstanceTransformParts() {
  static InstanceLayerTransformParts least;
  return least;
}

ServiceSlot<InstanceTransformParts>& InstanceTransformPartsSlot() {
  // The call completes the least parts before the slot is built from them.
  static ServiceSlot<InstanceTransformParts> slot(LeastInstanceTransformParts());
  return slot;
}

}  // namespace zyn
