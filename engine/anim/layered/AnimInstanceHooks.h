#pragma once
// What the layered player asks of the instance that owns it: transform and drawable notices,
// its animation set and default animation, its root matrix and position, the ragdoll pose
// when it has a ragdoll, and the drawable's values that clips' extra tracks animate. The least hooks answer for an instance with none of these (a
// component used on its own, as tools and tests do).
//
//   class InstanceAnimHooks final : public zyn::AnimInstanceHooks { ... };

#include <cstdint>

#include "engine/anim/layered/channels/AnimSetData.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

/// One ragdoll body as the ragdoll step reads it.
struct AnimRagdollBody {
  Quaternion orientation;
  Vector3 position;
  int32_t parentBody;  // -1: none
  int32_t bone;        // -1: drives no bone
};

/// The ragdoll of an instance at this frame.
struct AnimRagdollPose {
  const AnimRagdollBody* bodies = nullptr;
  uint32_t bodyCount = 0;
  uint32_t rootBody = 0;
  Vector3 rootOffset;        // in the root body's frame
  Vector3 secondRootOffset;
  bool bodyTranslations = false;
};

class AnimInstanceHooks {
 public:
  virtual ~AnimInstanceHooks() = default;
  /// The instance's transform must be rebuilt (animation changed).
  virtual void MarkTransformChanged() = 0;
  /// The drawable is told that the animation changed.
  virtual void AnimationChanged() = 0;
  /// The instance's animation set (null: none).
  virtual const AnimSetData* AnimationSet() = 0;
  /// The default animation id (the model's override, else the object's).
  virtual uint16_t DefaultAnimationId() = 0;
  /// The instance's root (world) matrix; parent of the root bone.
  virtual Matrix RootMatrix() = 0;
  /// The instance's world position and rotation (motion targets predict from them).
  virtual Vector3 Position() = 0;
  virtual Quaternion Rotation() = 0;
  /// The ragdoll pose, or false when the instance has no ragdoll.
  virtual bool RagdollPose(AnimRagdollPose* pose) = 0;
  /// Moves the instance to `position` with no rotation (the ragdoll carries it).
  virtual void PlaceFromRagdoll(const Vector3& position) = 0;
  /// A clip's extra track for the drawable's shader value `slot` (0-7).
  virtual void SetShaderValue(uint32_t slot, const Vector4& value) = 0;
  /// The per-bone float vectors the extra tracks wrote, with the components written (1 x, 2 y,
  /// 4 z, 8 w), for the drawable.
  virtual void SetBoneFloats(const Vector4* perBone, uint32_t boneCount, uint8_t componentMask) = 0;
};

/// An instance with none of the above: no set, default id 0, identity root at the origin.
class LeastAnimInstanceHooks final : public AnimInstanceHooks {
 public:
  void MarkTransformChanged() override {}
  void AnimationChanged() override {}
  const AnimSetData* AnimationSet() override { return nullptr; }
  uint16_t DefaultAnimationId() override { return 0; }
  Matrix RootMatrix() override;
  Vector3 Position() override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  Quaternion Rotation() override { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  bool RagdollPose(AnimRagdollPose*) override { return false; }
  void PlaceFromRagdoll(const Vector3&) override {}
  void SetShaderValue(uint32_t, const Vector4&) override {}
  void SetBoneFloats(const Vector4*, uint32_t, uint8_t) override {}
};

/// The shared least hooks.
AnimInstanceHooks& LeastAnimHooks();

}  // namespace zyn
