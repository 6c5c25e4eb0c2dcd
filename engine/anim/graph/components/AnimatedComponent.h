#pragma once
// The animation graph of one instance: the graph and its per-instance context, the anim goals,
// the request queue, the sync groups, the listeners, and the pose the graph evaluates into.
// Each frame the instance update advances it in sub-steps; the transform rebuild then builds
// the pose and the bone matrices.
//
//   zyn::AnimatedComponent animated(deer, skeleton, registry.Find("deer", 0));   // null set: rest pose
//   animated.StartGraph(false);
//   animated.Advance(1.0f);                        // one 30 Hz frame
//   animated.BuildPose(boneMatrices);              // bone 0 on, parent slot before it
//   animated.StopGraph();
//
// Everything runs on the main thread. Jobs working on the component raise PendingJobs() first
// and lower it when done; destruction waits until it is idle.

#include <cstdint>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/components/AnimPendingJobs.h"
#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/anim/graph/components/AnimNamedValueMap.h"
#include "engine/anim/graph/states/AnimRequestQueue.h"
#include "engine/anim/graph/states/AnimTransitionTimeStack.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/symbols/Symbol.h"

namespace zyn {

class AnimFrameJobs;
struct AnimEventNotice;
class AnimGraph;
class AnimGraphSet;
class AnimInstanceContext;
class Instance;
struct Matrix;

/// Notification: a pose was built.
inline constexpr uint32_t kAnimNotifyPoseBuilt = 15;

/// A listener of the component's notifications; the notify function's answer is the result.
using AnimNotifyFunction = int32_t (*)(void* data, uint32_t kind, void* payload, int32_t argument);

/// A game-defined transition condition's question: non-zero when it holds.
using AnimConditionHook = uint8_t (*)(void* data, uint32_t id, const void* condition);

/// What the owner's query handler fills and hands out about the owner's animation; the
/// component only keeps it.
struct AnimOwnerQueryAnswer {
  uint8_t first = 1;
  uint8_t second = 0;
  float valueA = 1.0f;
  float valueB = 1.0f;
  void* pointer = nullptr;
  uintptr_t word = 0;
};

/// The animation-event code whose number goes to the owner's script.
inline constexpr uint16_t kAnimEventScriptCode = 99;
/// The record sub-type of script-call events.
inline constexpr uint16_t kAnimEventScriptType = 2;
/// The query an owner answers non-zero when its parent's script hears its animation events too.
inline constexpr uint32_t kAnimEventsToParentQuery = 379;

class AnimatedComponent final : public AnimComponentAccess {
 public:
  /// Flags of the component.
  enum Flags : uint8_t {
    kApplyRootTranslation = 0x01,
    kApplyRootRotation = 0x02,
    kAdvancing = 0x04,
    kFirstSubStep = 0x08,
    kPoseOutOfDate = 0x10,
    kGraphStarted = 0x20,
    kMarkTransforms = 0x80,
  };
  /// Sub-steps a frame may take beyond its time's share while requests keep being taken.
  static constexpr uint32_t kExtraRequestSubSteps = AnimRequestQueue::kCapacity;

  /// Runs the graph of the set's level for the owner (a use kept until destruction or the next
  /// level switch); without a set or a graph for the level the pose is the skeleton's rest pose.
  AnimatedComponent(Instance* owner, const Skeleton& skeleton, AnimGraphSet* set);
  /// Waits for the jobs still working on the component, then frees the context and the graph's use.
  ~AnimatedComponent() override;
  AnimatedComponent(const AnimatedComponent&) = delete;
  AnimatedComponent& operator=(const AnimatedComponent&) = delete;

  /// Activates and starts the graph's root.
  void StartGraph(bool joinSyncGroup);
  /// Stops notifying and deactivates the root.
  void StopGraph();
  /// Starts the root over from its beginning (deactivated first when it ran; its time back
  /// to 0, the pose out of date); the notify function and the listeners stay.
  void RestartGraph();
  /// Takes the owner's current model's skeleton when it is another than the one last given
  /// (checked as at construction; the pose is out of date).
  void RefreshSkeleton(const Skeleton& skeleton);
  /// Advances the graph by `frameTime` 30 Hz frames in sub-steps (requests taken between them).
  void Advance(float frameTime);
  /// Evaluates the graph and writes the bone matrices into target[1 ..] (target[0] is the
  /// instance's world slot); with `jobs`, a skeleton of more than 15 bones builds them on the
  /// workers (read them after the jobs' wait).
  void BuildPose(Matrix* target, AnimFrameJobs* jobs = nullptr);

  /// Hands a request to the graph now, or queues it while an advance or a dispatch runs;
  /// answers how many handlers took it (0 when queued or dropped).
  uint8_t PostRequest(uint32_t id, uint32_t argument, const void* payload);
  /// Posts "Instance_OnCinematicStarted" ("..._Blend" when `blend`) to the graph.
  void SendCinematicStarted(bool blend);
  /// Posts "Instance_OnCinematicEnded" ("..._Blend" when `blend`) to the graph.
  void SendCinematicEnded(bool blend);
  /// Bounds of the last built bones in the frame of bone 0 (bones 1 on; lane w 0), from (0, 0, 0, 0)
  /// out; nothing is written without a bone matrix target or without bones.
  void GetBoneBounds(Vector4* min, Vector4* max) const;
  /// Requests dropped because the queue was full.
  uint32_t DroppedRequests() const { return droppedRequests_; }

  /// The notify function (null: none) and the listeners heard after it. The component starts
  /// with one that hands animation events to the instance layer's animation-event handler.
  void SetNotifyFunction(AnimNotifyFunction function, void* data);
  void AddListener(AnimNotifyFunction function, void* data);
  /// Forgets the listener added with the function and data (nothing when there is none).
  void RemoveListener(AnimNotifyFunction function, void* data);

  /// The condition hook whose answer counts (null: none) and the hooks asked after it.
  void SetConditionHook(AnimConditionHook hook, void* data) { conditionHook_ = {hook, data}; }
  void AddConditionHook(AnimConditionHook hook, void* data) { conditionHooks_.PushBack({hook, data}); }
  /// The carrier's velocity and rotation this frame (the root alignment reads it).
  void SetCarrierMotion(const Vector3& velocity, const Quaternion& rotation) {
    carrierVelocity_ = velocity;
    carrierRotation_ = rotation;
  }

  /// What a synchronised animation expects of the body: its velocity per tick, and the second
  /// synchronisation vector; both zero while none runs.
  void SetSyncVectors(const Vector3& expectedVelocity, const Vector3& second) {
    expectedBodyVelocity_ = expectedVelocity;
    secondSyncVector_ = second;
  }
  const Vector3& ExpectedBodyVelocity() const { return expectedBodyVelocity_; }
  const Vector3& SecondSyncVector() const { return secondSyncVector_; }

  AnimGoals& Goals() { return goals_; }
  /// Makes `id` the goal of the type's slot; false when it already is. A change is broadcast
  /// to the owner as "Instance_AnimGoal_Changed".
  bool SetAnimGoal(int32_t type, uint32_t id);

  /// Frees `object` at the start of the next advance (nodes hand over what jobs may still read).
  template <typename T>
  void DeferRelease(T* object) {
    deferred_.PushBack({object, [](void* o) { delete static_cast<T*>(o); }});
  }
  void DeferRelease(void* object, void (*destroy)(void*)) override { deferred_.PushBack({object, destroy}); }
  /// The frame's jobs the graph's clip nodes decode on (null: inline).
  void SetDecodeJobs(AnimFrameJobs* jobs);
  AnimDecodeJobs DecodeJobs() override { return {decodeJobs_, &pendingJobs_, updateSerial_}; }
  /// Transitions taken by every component's graph since start.
  static uint32_t TransitionsTaken();

  void SetSpeedFactor(float factor) { speedFactor_ = factor; }
  void SetRootTranslationScale(float scale) { rootTranslationScale_ = scale; }
  uint8_t Flags() const { return flags_; }
  uint32_t UpdateSerial() const { return updateSerial_; }
  /// The next frame's serial (the animation step raises every component's once a frame).
  void RaiseUpdateSerial() { ++updateSerial_; }
  /// The time the graph advanced since it (re)started, in its own units.
  float TotalTime() const { return totalTime_; }
  /// Poses built by every component since start.
  static uint32_t PosesBuilt();
  /// Sub-steps the last advance took.
  uint32_t LastSubSteps() const { return lastSubSteps_; }
  AnimPendingJobs& PendingJobs() { return pendingJobs_; }
  AnimInstanceContext* Context() const { return context_; }
  Instance* Owner() const { return owner_; }
  const AnimGraph* Graph() const { return graph_; }

  /// The instance the source-override record's kind names now (kind 5: the stored one), or null.
  Instance* FindSourceInstance() const;
  /// Stores `instance` as the source instance when the component has a source-override record
  /// for `key` and a graph root; a change broadcasts "ResetStateTransitions" to the owner.
  void UpdateSourceInstance(Instance* instance, uint32_t key);
  /// The stored source instance while it lives, or null.
  Instance* GetSourceInstance() const;

  /// The override record's hosted-start entry for `key` on `instance` names a hosted graph.
  bool HasHostedGraphFor(const Instance* instance, int32_t key) const;
  /// That hosted graph with a use taken (release it), or null.
  AnimGraph* GetHostedGraphFor(const Instance* instance, int32_t key) const;
  /// The blend parameters that entry starts (ends) the hosted graph with, or null.
  const AnimBlendParams* GetHostedStartBlend(const Instance* instance, int32_t key) const;
  const AnimBlendParams* GetHostedEndBlend(const Instance* instance, int32_t key) const;

  AnimOwnerQueryAnswer& OwnerQueryAnswer() { return ownerQueryAnswer_; }

  /// Keeps the instance and the name a reader outside the graph (an action graph) reads next
  /// through the instance's variables, so the built-in computed values answer for that name.
  void SetNamedValueLookup(Instance* instance, const Symbol& name) {
    lookupName_ = name;
    namedValues_.SetLookup(instance, name.Id());
  }

  // What the graph's nodes use.
  TypedValue GetNamedValue(uint16_t name, int32_t kind) override;
  const AnimSourceOverrideData* SourceOverride() const override { return sourceOverride_; }
  bool SetNamedValue(uint16_t name, const TypedValue& value) override;
  /// The source instance's animated component, or null.
  AnimComponentAccess* SourceOverrideComponent() const override;
  const Skeleton* GetSkeleton() const override { return &skeleton_; }
  int32_t Notify(uint32_t kind, void* data, int32_t argument) override;
  AnimTransitionTimeStack* TransitionTimes() override { return &transitionTimes_; }
  const AnimClip* GetClip(uint16_t index) override;
  EventTrack GetClipEvents(uint16_t index) override;
  void ApplyExtraTracks(const AnimExtraTrackArea& area, uint32_t boneCount, bool singleFrame) override;
  void PostRequest(uint32_t eventId) override { PostRequest(eventId, 0, nullptr); }
  const SyncGroupEntry* FindSyncGroup(int32_t key) override;
  void SetSyncGroup(int32_t key, const SyncGroupEntry& entry) override;
  void RemoveSyncGroup(int32_t key) override;
  bool TestCondition(int32_t id) override;
  uint32_t EventInstanceId() const override;
  // The health, network, IK and condition-hook answers are the single-player defaults until
  // those components answer through the instance.
  bool GetLastDamage(uint32_t*, uint32_t*) override { return false; }
  bool IsNetworkActive() override { return false; }
  bool HoldsMasterCopy() override { return true; }
  bool GetIKChain(uint32_t, AnimIKChainState*) override { return false; }
  uint32_t GetAnimGoal(uint32_t kind) override;
  /// The condition hook's answer (false without one); every added hook is asked too.
  bool AskConditionHook(uint32_t id, const void* condition) override;
  void ReportNamedValueCondition(uint16_t, const void*, bool) override {}
  void ApplyRootModes(uint8_t translationMode, uint8_t rotationMode) override;
  bool BlendingDisabled() const override { return false; }
  void MarkTransformsChanged() override;
  /// The owner object's bone-weight range list `number`; the default list for 255 or a number
  /// past the object's lists.
  const BoneWeightRange* GetBoneRanges(uint8_t number) override;
  void BeginAlignment() override { ++runningAlignments_; }
  void EndAlignment() override;
  /// The carrier's motion last set (still by default), at the frame's time scale.
  AnimCarrierMotion GetCarrierMotion() override;
  AnimNetworkRoot GetNetworkRoot() override { return {false, false}; }
  /// The matrices the last BuildPose wrote (their world slot first).
  const Matrix* PreviousBoneMatrices(uint32_t* count) override;
  /// No face-animation layer yet.
  AnimFacePlayer* FacePlayer() override { return nullptr; }
  const AnimBlendParams* GetHostedBlend(const Instance* object, int32_t key, bool start) override {
    return start ? GetHostedStartBlend(object, key) : GetHostedEndBlend(object, key);
  }
  /// Root alignments running on the instance.
  uint32_t RunningAlignments() const { return runningAlignments_; }
  /// Whether an alignment ended since the mark was last cleared.
  bool AlignmentStateChanged() const { return alignmentStateChanged_ != 0; }
  void ClearAlignmentStateChanged() { alignmentStateChanged_ = 0; }

 private:
  struct Listener {
    AnimNotifyFunction function;
    void* data;
  };
  struct SyncGroup {
    int32_t key;
    SyncGroupEntry entry;
  };
  struct Hook {
    AnimConditionHook function;
    void* data;
  };
  struct Deferred {
    void* object;
    void (*destroy)(void*);
  };

  uint8_t ProcessQueuedRequests(uint32_t argument);
  // Calls the owner's script (and its parent's when the owner asks) for a script-call event.
  void RunEventScript(const AnimEventNotice& notice) const;
  void UseGraph(AnimGraph* graph);
  // Keeps the skeleton when it passes the check, else none of its bones (logged).
  void TakeSkeleton(const Skeleton& skeleton);
  void DropGraph();
  void SwitchGraphLevel();
  void ReleaseDeferred();
  uint32_t SyncGroupPosition(int32_t key) const;

  AnimPendingJobs pendingJobs_;
  AnimFrameJobs* decodeJobs_ = nullptr;
  AnimGraphSet* set_;
  AnimGraph* graph_ = nullptr;
  AnimInstanceContext* context_ = nullptr;
  Skeleton skeleton_;
  const SkeletonSegment* givenBones_ = nullptr;  // the skeleton last given, before its check
  uint32_t givenBoneCount_ = 0;
  Instance* owner_;
  AnimNamedValueMap namedValues_;  // after owner_: built from it
  Symbol lookupName_;              // the name an outside reader last handed over (counted)
  const AnimSourceOverrideData* sourceOverride_ = nullptr;
  InstanceHandle sourceHandle_ = {0, 0};
  AnimOwnerQueryAnswer ownerQueryAnswer_;
  Listener notify_ = {nullptr, nullptr};
  Array<Listener> listeners_;
  Hook conditionHook_ = {nullptr, nullptr};
  Array<Hook> conditionHooks_;
  Vector3 carrierVelocity_ = {0.0f, 0.0f, 0.0f, 0.0f};
  Quaternion carrierRotation_ = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 expectedBodyVelocity_ = {};
  Vector3 secondSyncVector_ = {};
  float speedFactor_ = 1.0f;
  float rootTranslationScale_ = 1.0f;
  AnimGoals goals_;
  float totalTime_ = 0.0f;
  uint32_t updateSerial_ = 0xFFFFFFFFu;
  uint8_t flags_ = kApplyRootTranslation | kApplyRootRotation | kMarkTransforms;
  AnimRequestQueue requests_;
  uint32_t droppedRequests_ = 0;
  Array<SyncGroup> syncGroups_;  // sorted by key
  Array<Deferred> deferred_;
  AnimTransitionTimeStack transitionTimes_;
  uint32_t lastSubSteps_ = 0;
  uint32_t runningAlignments_ = 0;
  uint8_t alignmentStateChanged_ = 0;
  const Matrix* boneTarget_ = nullptr;  // the bone matrices the last BuildPose wrote (world slot first)
};

}  // namespace zyn
