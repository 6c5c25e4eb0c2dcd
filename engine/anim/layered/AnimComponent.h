#pragma once
// The layered keyframe player of an instance that runs no animation graph: its layers, the
// pose they evaluate into (one per component, the skeleton's size), root motion handed to the
// root bone, the ragdoll step and the bone matrices.
//
//   zyn::AnimComponent component(&hooks, 2);
//   component.GetLayer(0)->SetSkeleton(&skeleton);
//   component.Update(frameTime); component.Evaluate();

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/anim/layered/channels/AnimBonePoseQuery.h"
#include "engine/anim/layered/AnimInstanceHooks.h"
#include "engine/anim/layered/AnimLayer.h"

namespace zyn {

using AnimPostEvaluateCallback = void (*)(AnimComponent* component, void* user);

class AnimComponent {
 public:
  /// `hooks` (not owned; null: the least hooks) reach the owning instance.
  AnimComponent(AnimInstanceHooks* hooks, uint32_t layerCount);
  ~AnimComponent();
  AnimComponent(const AnimComponent&) = delete;
  AnimComponent& operator=(const AnimComponent&) = delete;

  uint32_t LayerCount() const { return layerCount_; }
  /// Layer n, or null (logged) past the count.
  AnimLayer* GetLayer(uint32_t n);

  /// Every layer's update in order.
  void Update(float frameTime);
  /// Every layer's update without its per-frame step: the owner steps the layers itself
  /// (StepLayers), once a frame, after this.
  void UpdateChannels(float frameTime);
  /// Every layer's per-frame step in order: its program's tick and its sequence queue.
  void StepLayers();
  /// Evaluates every layer, hands root motion to the root bone, runs the ragdoll step, builds
  /// layer 0's bone matrices with its bone controllers and ticks every layer's controllers.
  void Evaluate();
  /// Evaluates every layer, hands root motion to the root bone, runs the ragdoll step and ticks
  /// every layer's controllers (their blends run on, finish and release), but builds no
  /// matrices: a graph hosting the player takes the pose (and layer 0's root motion).
  void EvaluateHosted();
  /// Every layer stops.
  void StopAll();
  void Bounds(Vector3* minimum, Vector3* maximum) const;

  float GetRootMotionScale() const { return rootMotionScale_; }
  void SetRootMotionScale(float scale) { rootMotionScale_ = scale; }
  void SetPostEvaluateCallback(AnimPostEvaluateCallback function, void* user) {
    postEvaluate_ = function;
    postEvaluateUser_ = user;
  }
  AnimInstanceHooks& Hooks() const { return *hooks_; }
  /// Answers of the bone pose query for this component's instance.
  BonePoseCache& BonePoses() { return bonePoses_; }

  /// The pose the layers write (at least `bones` records once EnsurePose ran).
  AnimBoneTransform* Pose() { return pose_.data(); }
  /// A second buffer of the same size: one channel's decode.
  AnimBoneTransform* ChannelScratch() { return channelScratch_.data(); }
  /// A third: the cross-fade's result before it is combined into the lower layers.
  AnimBoneTransform* TransitionScratch() { return transitionScratch_.data(); }
  /// The area a channel's extra tracks are decoded into (its bone vectors for the pose's size).
  AnimExtraTrackArea* ExtraTracks() { return reinterpret_cast<AnimExtraTrackArea*>(extraTracks_.data()); }
  /// Grows the buffers to `bones` records.
  void EnsurePose(uint32_t bones);
  /// Swaps the pose with the transition scratch (a layer blending over lower ones).
  void SwapPoseWithTransitionScratch() { pose_.swap(transitionScratch_); }

 private:
  void EvaluateLayers();
  void FinishEvaluation();
  void WriteRootMotion(AnimLayer& layer);
  void ApplyRagdollPose(AnimLayer& layer);
  void BuildMatrices(AnimLayer& layer);
  void TickControllers();

  AnimInstanceHooks* hooks_;
  float rootMotionScale_ = 1.0f;
  float frameTime_ = 0.0f;   // of the last Update: the bone controllers' blends advance by it
  AnimPostEvaluateCallback postEvaluate_ = nullptr;
  void* postEvaluateUser_ = nullptr;
  std::unique_ptr<AnimLayer[]> layers_;
  uint32_t layerCount_;
  std::vector<AnimBoneTransform> pose_;
  std::vector<AnimBoneTransform> channelScratch_;
  std::vector<AnimBoneTransform> transitionScratch_;
  std::vector<Vector4> extraTracks_;  // an AnimExtraTrackArea: 16-aligned through Vector4
  BonePoseCache bonePoses_;
};

}  // namespace zyn
