#pragma once
// Nodes acting on single bones of their input's pose (input 0):
//   "ApplyRotation"    turns a bone, or every bone of a bone set, by extra Euler angles (degrees)
//   "ApplyTranslation" moves them by an extra translation
//   "BoneSet"          answers a bone-set number (a value of kind 4) for the two above
//   "bonetransform"    passes its pose on and answers one bone's position and rotation
// A bone set is one of the component's bone-weight range lists, picked by the number; a bone
// index that is negative or past the pose's bones is ignored.

#include "engine/anim/nodes/bones/AnimBoneNodeData.h"
#include "engine/anim/nodes/values/AnimSharedInputNode.h"

namespace zyn {

class PoseSlot;

/// What ApplyRotation and ApplyTranslation share: inputs (pose, value, bone set), the bones
/// they act on, and flag changes reaching the pose input only.
class AnimApplyBoneNode : public AnimValueNode {
 public:
  AnimApplyBoneNode(AnimGraph* graph, const ApplyBoneData* data) : AnimValueNode(graph, 1, 3), data_(data) {}
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;

 protected:
  /// Input 1 as a vector, or the record's three values.
  Vector4 Amount(AnimInstanceContext* ctx) const;
  /// Calls fn(transform) for each bone of the linked bone set (ranges of weight above 0), else
  /// for the record's bone; only bones of the pose.
  template <class Fn>
  void ForEachTargetBone(AnimInstanceContext* ctx, PoseSlot& pose, Fn fn) const;
  void EvaluatePose(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) const;

 private:
  const ApplyBoneData* data_;
};

class AnimApplyRotationNode final : public AnimApplyBoneNode {
 public:
  static constexpr const char* kTypeName = "ApplyRotation";
  using AnimApplyBoneNode::AnimApplyBoneNode;
  /// The input's pose with the rotation applied in front of each target bone's rotation.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
};

class AnimApplyTranslationNode final : public AnimApplyBoneNode {
 public:
  static constexpr const char* kTypeName = "ApplyTranslation";
  using AnimApplyBoneNode::AnimApplyBoneNode;
  /// The input's pose with the translation added to each target bone's.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
};

class AnimBoneSetNode final : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "BoneSet";
  AnimBoneSetNode(AnimGraph* graph, const BoneSetData* data) : AnimPipelineNode(graph, 1, 0, 0), data_(data) {}
  /// Any pin: kind 4 with the record's number in its first byte.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const BoneSetData* data_;
};

class AnimBoneTransformNode final : public AnimSharedInputNode {
 public:
  static constexpr const char* kTypeName = "bonetransform";
  /// The bone's transform as last evaluated.
  struct Result {
    Vector4 position;
    Vector4 rotation;  // a quaternion
  };

  AnimBoneTransformNode(AnimGraph* graph, const BoneTransformData* data);
  /// Deactivates the input (when activated) and releases both blocks.
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Evaluates the input into a temporary pose, takes the bone's transform from it, adds the
  /// pose into the record's slot.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  /// Pin 1 the position (vector), pin 2 the rotation (quaternion), others float 0.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const BoneTransformData* data_;
  uint32_t resultIndex_;
};

}  // namespace zyn
