#pragma once
// What the graph nodes use of an instance's animated component: its named values, its
// source-override instance, its skeleton, its listeners and its transform flag. The
// animated component implements it; tests give a fake.
//
//   if (AnimComponentAccess* component = ctx->component) component->Notify(kAnimBlendFinished, this, 0);

#include <cstdint>

#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/anim/graph/components/TypedValue.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/events/EventTracks.h"

namespace zyn {

struct AnimBlendParams;
struct AnimClip;
struct AnimExtraTrackArea;
class AnimFrameJobs;
class AnimPendingJobs;
struct AnimFacePlayer;
class AnimTransitionTimeStack;
class Instance;
class Skeleton;
struct Matrix;

/// Listener notification: a blender finished its blend (data: the blender).
inline constexpr uint32_t kAnimNotifyBlendFinished = 14;
/// Listener question: which bone the blend-from pose unwraps specially (answer >= 0).
inline constexpr uint32_t kAnimNotifySpecialBone = 1003;

/// A sync group's entry: where the clip or blend that published it stands.
struct SyncGroupEntry {
  enum Flags : uint32_t { kWrapped = 1u << 0, kLooping = 1u << 1 };
  float position;
  float duration;
  float phase;
  uint32_t flags;
};

/// Where an IK chain stands (its blend weight is not part of it).
struct AnimIKChainState {
  bool on;
  bool blendingIn;
  bool blendingOut;
};

/// How the instance's carrier (what it stands on) moves: velocity per frame, rotation as a
/// quaternion per frame, and the frame's time (1: one 30 Hz frame).
struct AnimCarrierMotion {
  Vector3 velocity;
  Quaternion rotation;
  float frameTime;
};

/// Whether the network object of the instance gives its root position and rotation (both
/// false for a station holding the settled master copy, or without a network object).
struct AnimNetworkRoot {
  bool position;
  bool rotation;
};

/// Anim-goal kinds the component maps to its goal words; others read goal 0.
inline constexpr uint32_t kAnimGoalKinds = 24;

/// Where a clip node's frame decode may run: the frame's jobs (null: inline), the counter of
/// the jobs working on the component, and the component's update serial.
struct AnimDecodeJobs {
  AnimFrameJobs* jobs = nullptr;
  AnimPendingJobs* pending = nullptr;
  uint32_t serial = 0;
};

class AnimComponentAccess {
 public:
  virtual ~AnimComponentAccess() = default;
  /// The named value of a symbol read as `kind` (float 0 when missing).
  virtual TypedValue GetNamedValue(uint16_t name, int32_t kind) = 0;
  /// The component's source-override record, or null without one.
  virtual const AnimSourceOverrideData* SourceOverride() const = 0;
  /// The named-value source mode of the source-override record (0 without one).
  uint32_t SourceOverrideMode() const {
    const AnimSourceOverrideData* record = SourceOverride();
    return record != nullptr ? record->namedValueMode : 0;
  }
  /// Stores a named value of the instance; false (nothing stored) when it has no named-value table.
  virtual bool SetNamedValue(uint16_t name, const TypedValue& value) = 0;
  /// The source-override instance's animated component, or null.
  virtual AnimComponentAccess* SourceOverrideComponent() const = 0;
  /// The skeleton being animated, or null.
  virtual const Skeleton* GetSkeleton() const = 0;
  /// Tells the component's listeners; answers their result (-1 when none answers).
  virtual int32_t Notify(uint32_t kind, void* data, int32_t argument) = 0;
  /// The blend durations of the instance's blending state graphs, or null.
  virtual AnimTransitionTimeStack* TransitionTimes() = 0;
  /// The loaded clip of entry `index` of the object type's animation list, or null.
  virtual const AnimClip* GetClip(uint16_t index) = 0;
  /// The event track of entry `index` of the object type's animation list (empty: none).
  virtual EventTrack GetClipEvents(uint16_t index) = 0;
  /// Hands a clip's decoded extra tracks to the instance's drawables: the custom vectors as
  /// material vectors (of the parent's drawable for a one-frame clip), the per-bone vectors
  /// with their component mask.
  virtual void ApplyExtraTracks(const AnimExtraTrackArea& area, uint32_t boneCount, bool singleFrame) = 0;
  /// Hands an event id to the graph's request handling (queued while an advance runs).
  virtual void PostRequest(uint32_t eventId) = 0;
  /// The entry of sync group `key`, or null when none was published.
  virtual const SyncGroupEntry* FindSyncGroup(int32_t key) = 0;
  /// Publishes (inserts or replaces) the entry of sync group `key`.
  virtual void SetSyncGroup(int32_t key, const SyncGroupEntry& entry) = 0;
  /// Removes the entry of sync group `key` (none: nothing happens).
  virtual void RemoveSyncGroup(int32_t key) = 0;
  /// Whether component condition `id` (0 to 4) holds now.
  virtual bool TestCondition(int32_t id) = 0;
  /// The instance id events to the instance are keyed by (0: none).
  virtual uint32_t EventInstanceId() const = 0;
  /// The damage type and kind-specific value of the instance's last damage; false when the
  /// instance has no health component.
  virtual bool GetLastDamage(uint32_t* damageType, uint32_t* kindValue) = 0;
  /// Whether a multiplayer network layer is active.
  virtual bool IsNetworkActive() = 0;
  /// Whether this station holds the master copy of the instance.
  virtual bool HoldsMasterCopy() = 0;
  /// The state of IK chain `chainId`; false when the instance has no IK component or no such chain.
  virtual bool GetIKChain(uint32_t chainId, AnimIKChainState* state) = 0;
  /// The anim-goal word of `kind` (below kAnimGoalKinds).
  virtual uint32_t GetAnimGoal(uint32_t kind) = 0;
  /// The component's condition hook's answer for a game-defined condition (false without one).
  virtual bool AskConditionHook(uint32_t id, const void* condition) = 0;
  /// A named-value condition's value and result, for the network object when it is the
  /// settled master copy.
  virtual void ReportNamedValueCondition(uint16_t name, const void* condition, bool result) = 0;
  /// A state's root modes (0: keep the current one; 2: off): the component takes the non-zero
  /// ones and applies root translation and rotation exactly when their modes are not off.
  virtual void ApplyRootModes(uint8_t translationMode, uint8_t rotationMode) = 0;
  /// Whether the component's no-blending bit is set: transitions then switch at once.
  virtual bool BlendingDisabled() const = 0;
  /// Marks the instance's transforms as changed.
  virtual void MarkTransformsChanged() = 0;
  /// Bone-weight range list `number` (a bone set); the default list when the component has none.
  virtual const BoneWeightRange* GetBoneRanges(uint8_t number) = 0;
  /// Raises the count of root alignments running on the instance.
  virtual void BeginAlignment() = 0;
  /// Lowers that count and marks the alignment state changed.
  virtual void EndAlignment() = 0;
  /// The carrier's motion this frame.
  virtual AnimCarrierMotion GetCarrierMotion() = 0;
  /// Which root values the network object gives.
  virtual AnimNetworkRoot GetNetworkRoot() = 0;
  /// The bone matrices of the previous frame (the instance's matrix stored just before the
  /// first) and how many bones they hold; null (count 0) before any.
  virtual const Matrix* PreviousBoneMatrices(uint32_t* count) = 0;
  /// The component's face-animation layer, or null without one.
  virtual AnimFacePlayer* FacePlayer() = 0;
  /// The blend into (start) or out of a hosted graph that this component's graph set names for
  /// `object` and hosted key `key`, or null.
  virtual const AnimBlendParams* GetHostedBlend(const Instance* object, int32_t key, bool start) = 0;
  /// Where clip decodes may run; by default inline only.
  virtual AnimDecodeJobs DecodeJobs() { return {}; }
  /// Frees `object` with `destroy` once no job of the component reads it (by default at once).
  virtual void DeferRelease(void* object, void (*destroy)(void*)) { destroy(object); }
};

}  // namespace zyn
