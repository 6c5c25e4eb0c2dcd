/*
 * Supplies the slot through which IK code reaches its instance layer; the implementation it starts
 * with answers every query with null or false and ignores both notifications.
 */
#include "engine/anim/ik/IKInstanceParts.h"

namespace zyn {

namespace {

class LeastIKInstanceParts final : public IKInstanceParts {
 public:
  Matrix* BoneMatrices(InstanceHandle) override { return nullptr; }
  bool BoneWorldMatrix(InstanceHandle, int32_t, Matrix*) override { return false; }
  const Matrix* TransformBoneMatrix(InstanceHandle, int32_t) override { return nullptr; }
  void RefreshDrawable(InstanceHandle) override {}
  void UpdateAttachedChildren(InstanceHandle) override {}
};

}  // namespace

ServiceSlot<IKInstanceParts>& IKInstancePartsSlot() {
  // Built before the slot that is constructed from it.
  static LeastIKInstanceParts least;
  static ServiceSlot<IKInstanceParts> slot(least);
  return slot;
}

}  // namespace zyn
