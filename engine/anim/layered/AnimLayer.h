#pragma once
// One layer of the layered keyframe player: channels blended by a blend mode, a fading layer
// weight, a kind (replace, blend over the lower layers, additive), mirroring, a bone weight
// table, requests and a sequence queue, cross-fades and a motion target.
//
//   layer.SetSkeleton(&skeleton);
//   zyn::PlayRequest(&layer, &request, set, true);   // AnimRequestPlay.h
//   layer.Update(1.0f); ... component.Evaluate();

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/anim/AnimationPools.h"
#include "engine/anim/layered/channels/AnimChannel.h"
#include "engine/anim/layered/channels/AnimCurve.h"
#include "engine/anim/layered/bones/AnimLayerBoneWeights.h"
#include "engine/anim/layered/bones/AnimLayerSkeleton.h"
#include "engine/anim/layered/AnimLayerCommands.h"
#include "engine/anim/layered/AnimSequenceEntry.h"
#include "engine/anim/layered/program/AnimScriptParameters.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

class AnimComponent;
class AnimProgramVM;

/// Entries of a layer's sequence queue.
inline constexpr uint32_t kAnimQueueEntries = 16;

/// What a blend callback (blend modes 20 and above) is handed.
struct AnimBlendCallbackRecord {
  AnimLayer* layer;
  uint32_t zero;
  uint8_t argument;
  uint8_t replace;
  uint8_t blendMode;
  uint8_t kind;
};
using AnimBlendCallback = void (*)(void* user, const AnimBlendCallbackRecord& record);

/// A motion target: where the root should be after `time` units.
struct AnimMotionTarget {
  Vector3 translation;
  Quaternion rotation;
  float time;
  uint32_t mode;  // 0 none, 1 rotation, 2 translation, 3 both
};

/// What a transition's start stored for the root-motion rules of its mode.
struct TransitionRootValues {
  Quaternion fromRotation;   // mode 0: R0; others: identity
  Quaternion toRotation;     // mode 0: R1; mode 3: the target rotation; others: identity
  Vector3 fromValue;         // mode 0: T0; mode 1: (L_old, 0, 0); mode 2: S_old
  Vector3 toValue;           // mode 0: T1; mode 1: (L_new, 0, 0); mode 2: S_new; mode 3: target translation
};

/// A layer's cross-fade from pose snapshots (it belongs to the first channel).
struct AnimTransitionRecord {
  float duration;
  float endTime;
  const AnimCurve* curve;
  uint16_t chain;  // first snapshot block, kNoSnapshotBlock: none
  TransitionRootValues root;
};

class AnimLayer {
 public:
  AnimLayer();
  ~AnimLayer();
  AnimLayer(const AnimLayer&) = delete;
  AnimLayer& operator=(const AnimLayer&) = delete;

  /// Channel n, or null (logged) past the count.
  AnimChannel* GetChannel(uint32_t n);
  uint32_t ChannelCount() const { return channelCount; }
  /// Sets the count; channels are re-initialised (keeping their alarm hooks) and weights become 1.
  void SetChannelCount(uint32_t n);
  /// A new channel over the bones given; null (logged) when the range is outside the skeleton.
  AnimChannel* AddChannel(uint32_t firstBone, uint32_t boneCount);
  /// Takes a skeleton (again after changing its ids); the channel count becomes 1 over all bones.
  void SetSkeleton(const AnimLayerSkeleton* skeleton);

  /// Drops the root motion the current channel has accumulated.
  void ResetCurrentChannelMotion();

  bool SetWeight(uint32_t i, float w);
  void ZeroWeights() { ZeroWeightsFrom(0); }
  void ZeroWeightsFrom(uint32_t n);
  void SetBlendParameters(float x, float y, float z) {
    blendX = x;
    blendY = y;
    blendZ = z;
  }
  void FadeTo(float target, float rate);
  /// The first `count` channels finish together: each rate becomes its animation's length over
  /// the weighted sum of their lengths (rates stay when no weighted length is left).
  void SyncChannelRates(uint32_t count);

  void SetRateAll(float r);
  void SetFrameAll(float frame);
  void SetHoldAll(bool on);
  void LoopWholeAll();
  void SetEventCallbackAll(AnimEventCallback function, void* user);
  void ClearPendingAll();
  void AdvanceBy(float dt);
  /// flag 0x10 := flag 0x20; flag 0x400 := flag 0x200 xor flag 0x10.
  void ResolveMirror();
  /// Clears every channel (stopped events fire), zeroes the serial and the channel count.
  void StopAll();
  /// A new play serial (the old one kept as previous).
  uint32_t NextSerial();

  /// Once a frame: weight fade, the layer's per-frame step (its program's tick and its
  /// sequence queue), then every channel not on hold advances dt x 100.
  void Update(float frameTime);
  /// Update without the per-frame step, for an owner that steps the layer itself (TickProgram).
  void UpdateChannels(float frameTime);
  /// Samples the channels into the component's pose (callback argument, replace flag).
  void Evaluate(uint8_t argument, bool replace);
  /// Evaluate with channel 0's cross-fade, combined into the lower layers' pose.
  void EvaluateWithTransition();
  /// Sets the blend weights of the blend mode (the start of Evaluate).
  void SetBlendWeights(uint8_t argument, bool replace);
  /// Motion targets: the root arrives at `time` (negative: the length of channel 0's animation).
  void SetMotionTargetRotation(const Quaternion& rotation, float time = -1.0f);
  void SetMotionTargetTranslation(const Vector3& translation, float time = -1.0f);
  void SetMotionTarget(const Vector3& translation, const Quaternion& rotation, float time = -1.0f);
  /// Moves the target translation (modes 2 and 3 only).
  void AddToTarget(const Vector3& offset);
  /// The movement direction root-motion mode 1 follows (the movement code sets it each frame).
  void SetTransitionMoveDirection(const Vector3& direction) { transitionMoveDirection = direction; }
  /// The place root-motion mode 3 moves to; the next such transition takes it and clears it.
  void SetTransitionTarget(const Vector3& translation, const Quaternion& rotation) {
    transitionTargetTranslation = translation;
    transitionTargetRotation = rotation;
  }
  /// The (start, end) frame range of the current channel, in time units (its loop range while it
  /// loops, else its whole animation); false (the outs
  /// untouched) when the layer has no current channel playing an animation.
  bool CurrentFrameRange(float* start, float* end) const;
  /// Bounding box of the channels' animations, from the zero vector.
  void Bounds(Vector3* minimum, Vector3* maximum) const;

  /// The pose evaluation writes into (the component's).
  AnimBoneTransform* Pose() const;
  uint32_t BoneCount() const { return skeleton != nullptr ? skeleton->BoneCount() : 0; }

  AnimMotionTarget motionTarget;
  bool queueAdvancePending = false;
  AnimComponent* component = nullptr;
  bool programRunning = false;
  uint8_t programArgument = 0;
  int32_t programId = -1;                       // -1: no program
  int32_t programIndex = -1;                    // row of the set's program table, or native slot
  bool programNative = false;
  std::unique_ptr<AnimProgramVM> programVM;     // created on the first bytecode run
  AnimScriptParameters scriptParameters;        // what the game hands the layer's programs
  bool keepFloatTracks = false;  // the sampled per-bone float tracks stay away from the drawable
  int16_t currentRow = -1;
  Vector3 rootTranslation;
  Quaternion rootRotation;
  AnimTransitionRecord transition;
  std::vector<AnimChannel> channels;
  std::vector<float> weights;
  const AnimLayerSkeleton* skeleton = nullptr;
  std::vector<Matrix> matrices;  // one before bone 0: the instance's root matrix
  float blendX = 0.5f, blendY = 0.5f, blendZ = 0.5f;
  float lastX = 0.0f, lastY = 0.0f, lastZ = 0.0f;
  float weight = 1.0f;
  float weightRate = 0.0f;
  float weightTarget = 1.0f;
  bool pendingRequestArmed = false;
  AnimRequest pendingRequest;        // the form of the request played when the fade ends
  uint16_t pendingRequestId = 0;     // and its animation
  const BoneWeightRange* boneWeights = nullptr;
  AnimLayerBoneWeights boneWeightCache;  // boneWeights expanded for sampling
  AnimBlendCallback blendCallback = nullptr;
  void* blendUser = nullptr;
  bool startedByProgram = false;
  uint32_t playSerial = 0;
  uint32_t previousSerial = 0;
  uint16_t activeControllers = 0;
  uint16_t idleControllers = 0;
  uint16_t flags = 0;
  uint32_t channelCount = 1;
  uint8_t currentChannel = 0;
  uint8_t blendMode = 0;
  uint8_t lastBlendMode = 0;
  uint8_t kind = kLayerReplace;
  AnimSequenceEntry queue[kAnimQueueEntries] = {};
  uint8_t queueRead = 0;
  uint8_t queueWrite = 0;
  bool queueRunning = false;
  AnimEventCallback savedCallback = nullptr;
  void* savedUser = nullptr;
  const AnimSetData* set = nullptr;
  AnimLayerCommandHandler commandHandler;  // null function: the player's own handling
  int8_t nextBlendInOverride = -1;
  Vector3 transitionMoveDirection;   // set by the movement code each frame (root-motion mode 1)
  Vector3 transitionTargetTranslation;
  Quaternion transitionTargetRotation;

 private:
  void FadeStep(float frameTime);
};

}  // namespace zyn
