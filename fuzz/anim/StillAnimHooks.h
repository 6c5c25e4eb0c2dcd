#pragma once
// The instance side of a layered player driven by a fuzz target: a still instance at the
// origin with one animation set, no ragdoll and nothing drawn.

#include <cstdint>

#include "engine/anim/layered/AnimComponent.h"

namespace fuzz {

class StillAnimHooks final : public zyn::AnimInstanceHooks {
 public:
  explicit StillAnimHooks(uint16_t defaultAnimationId) : defaultAnimationId_(defaultAnimationId) {}
  const zyn::AnimSetData* set = nullptr;
  void MarkTransformChanged() override {}
  void AnimationChanged() override {}
  const zyn::AnimSetData* AnimationSet() override { return set; }
  uint16_t DefaultAnimationId() override { return defaultAnimationId_; }
  zyn::Matrix RootMatrix() override {
    zyn::Matrix m;
    m.SetIdentity();
    return m;
  }
  zyn::Vector3 Position() override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  zyn::Quaternion Rotation() override { return zyn::kAnimNoTurn; }
  bool RagdollPose(zyn::AnimRagdollPose*) override { return false; }
  void PlaceFromRagdoll(const zyn::Vector3&) override {}
  void SetShaderValue(uint32_t, const zyn::Vector4&) override {}
  void SetBoneFloats(const zyn::Vector4*, uint32_t, uint8_t) override {}

 private:
  uint16_t defaultAnimationId_;
};

}  // namespace fuzz
