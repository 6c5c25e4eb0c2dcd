#pragma once
// The nodes joining the graph to an instance's physics ragdoll:
//   "RagdollData"       a ragdoll definition of the instance's object (a pointer value)
//   "Ragdoll"           starts the ragdoll from such a definition, widens its joint limits and
//                       weakens its joints at the start and blends both back, and shows the
//                       bodies as a pose (moving the instance with the root when asked)
//   "AnimDrivenRagdoll" also drives the joint motors toward a followed animated pose
// What changes per instance (saved limits, strengths and motors, the driven-bone mask, the
// bones, the poses) lives in the instance's "Ragdoll" and "DrivenRagdoll" blocks, in arrays
// sized for the instance's ragdoll and freed on deactivation.

#include <cstddef>

#include "engine/anim/graph/AnimPipelineNode.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/bones/AnimRagdollServices.h"

namespace zyn {


struct RagdollDataNodeData {
  uint8_t index;
};

struct RagdollNodeData {
  uint8_t stopOnDeactivate;
  uint8_t animateBelowEndBodies;
  uint8_t pad[2];
  float limitBlendFrames;
  float strengthStartFactor;
  float strengthBlendFrames;
};
static_assert(sizeof(RagdollNodeData) == 16 && offsetof(RagdollNodeData, strengthBlendFrames) == 12);

struct DrivenRagdollNodeData {
  uint8_t stopOnDeactivate;
  uint8_t animateBelowEndBodies;
  uint8_t pad[2];
  float rootJointStrength;  // 0: no root joint
  float limitBlendFrames;
  uint32_t unused;
  float strengthStartFactor;
  float strengthBlendFrames;
};
static_assert(sizeof(DrivenRagdollNodeData) == 24 && offsetof(DrivenRagdollNodeData, strengthStartFactor) == 16);

class AnimRagdollDataNode final : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "RagdollData";
  AnimRagdollDataNode(AnimGraph* graph, const RagdollDataNodeData* data)
      : AnimPipelineNode(graph, 1, 0, 0), data_(data) {}
  /// Kind 5: the address of the instance's definition of the record's index (null: none).
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const RagdollDataNodeData* data_;
};

class AnimRagdollNode : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "Ragdoll";
  /// Widening of the joint limits at the start of a limit blend (85 degrees).
  static constexpr float kLimitWidening = 1.4835298f;
  /// Per-instance state.
  struct State {
    struct Remembered {
      Vector4 limits;
      int32_t skeletonBone;
    };
    AnimRagdollBone* bones;
    uint32_t boneCount;
    uint32_t boneCapacity;
    PoseSlot pose;             // the instance's pose, shown while no ragdoll runs
    float limitTime;           // remaining, frames
    float strengthTime;
    Vector4* savedLimits;      // per ragdoll bone
    float* savedStrengths;
    uint32_t savedCount;
    uint8_t* drivenMask;       // per skeleton bone
    uint32_t maskCount;
    Remembered* remembered;    // limits of a ragdoll that was replaced
    uint32_t rememberedCount;
    uint8_t maskBuilt;
  };

  AnimRagdollNode(AnimGraph* graph, const RagdollNodeData* data);

  bool IsRagdollNode() const override { return true; }
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

  virtual bool AnimateBelowEndBodies() const { return data_->animateBelowEndBodies != 0; }
  virtual float StrengthStartFactor() const { return data_->strengthStartFactor; }
  virtual float StrengthBlendTime() const { return data_->strengthBlendFrames; }
  virtual bool StopOnDeactivate() const { return data_->stopOnDeactivate != 0; }
  virtual float LimitBlendTime() const { return data_->limitBlendFrames; }

  State* InstanceState(AnimInstanceContext* ctx) const;

 protected:
  AnimRagdollNode(AnimGraph* graph, const RagdollNodeData* data, uint32_t inputCount);
  static constexpr uint32_t kDefinitionInput = 0;

 private:
  void ReplaceRagdoll(AnimInstanceContext* ctx, State* state);
  void StartRagdoll(AnimInstanceContext* ctx, State* state, const void* definition, bool* started);
  void BlendLimits(State* state, Instance* owner, float dt) const;
  void BlendStrengths(State* state, Instance* owner, float dt) const;
  void BuildDrivenMask(AnimInstanceContext* ctx, State* state) const;
  void FollowRoot(AnimInstanceContext* ctx, State* state, PoseSlot& out, float w) const;

  const RagdollNodeData* data_;
  uint32_t blockIndex_;
};

class AnimDrivenRagdollNode final : public AnimRagdollNode {
 public:
  static constexpr const char* kTypeName = "AnimDrivenRagdoll";
  /// Frames over which the followed pose fades in after the start.
  static constexpr float kFollowFadeFrames = 10.0f;
  struct State {
    PoseSlot followed;
    Quaternion* starts;  // start orientation per ragdoll body
    AnimJointMotors* savedMotors;
    uint32_t count;
    float strengthGain;
    float velocityGain;
    float deadZone;  // radians
    float fadeTimer;
    float followBlend;
    AnimRagdollJoint rootJoint;
    float rootYaw;
    uint8_t started;
  };

  AnimDrivenRagdollNode(AnimGraph* graph, const DrivenRagdollNodeData* data);

  void Deactivate(AnimInstanceContext* ctx) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

  bool AnimateBelowEndBodies() const override { return driven_->animateBelowEndBodies != 0; }
  float StrengthStartFactor() const override { return driven_->strengthStartFactor; }
  float StrengthBlendTime() const override { return driven_->strengthBlendFrames; }
  bool StopOnDeactivate() const override { return driven_->stopOnDeactivate != 0; }
  float LimitBlendTime() const override { return driven_->limitBlendFrames; }

  State* DrivenState(AnimInstanceContext* ctx) const;

 private:
  void StartFollowing(AnimInstanceContext* ctx, State* state);
  void EvaluateFollowed(AnimInstanceContext* ctx, State* state, uint32_t bones);
  /// Drives a joint toward zero error about a world axis by an angle with strength k.
  void Drive(const State* state, AnimRagdollJoint joint, const Vector3& axis, float angle, float k) const;

  const DrivenRagdollNodeData* driven_;
  uint32_t drivenIndex_;
};

}  // namespace zyn
