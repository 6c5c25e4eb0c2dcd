/*
 * Plays an animation graph for one instance and turns the result into bone matrices. Advance moves
 * the graph through the frame in sub-steps and drains the requests queued meanwhile; BuildPose
 * then evaluates the graph on the stack and builds the matrices directly or through a job. The
 * graph and its context are made and dropped as a pair, and both Advance and BuildPose use the
 * graph only between StartGraph and StopGraph. The kAdvancing flag decides whether a posted
 * request is handled at once or queued. Named values, goals, sync groups, listeners and the source
 * instance are kept here for the graph's nodes to ask about.
 */
#include "engine/anim/graph/components/AnimatedComponent.h"

#include <algorithm>
#include <thread>

#include "engine/anim/graph/clips/AnimClipEvents.h"
#include "engine/anim/graph/components/AnimFrameJobs.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/states/AnimStateGraphListeners.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedComponentParts.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/graph/IAnimGraphNode.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/EventTracks.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {

namespace {

// Advance record flags a sub-step carries over from the one before it.
constexpr uint8_t kCarriedAdvanceFlags = 0xD0;
// Sub-steps of a frame: two for each whole frame (rounded) and ten more.
constexpr uint32_t kSubStepsPerFrame = 2;
constexpr uint32_t kBaseSubSteps = 10;
constexpr uint32_t kGoalPayloadBytes = 8;

uint32_t SubStepLimit(float frameTime) {
  // Written as a negated comparison so that NaN takes this path as well as negative times.
  // Otherwise a frame time of 1.0 gives 2 * 1 + 10 = 12 sub-steps, and 2.6 rounds to 3 and gives
  // 16.
  if (!(frameTime >= 0.0f)) return kBaseSubSteps;
  return kSubStepsPerFrame * static_cast<uint32_t>(frameTime + 0.5f) + kBaseSubSteps;
}

uint32_t g_posesBuilt = 0;
uint32_t g_transitionsTaken = 0;

uint32_t SlotOf(const Instance* owner) { return owner != nullptr ? owner->handle.slotIndex : 0; }

// Source kind that names the stored source instance.
constexpr uint32_t kStoredSourceKind = 5;

// The notify function a component starts with: animation events go to the instance layer's
// animation-event handler; nothing else is answered.
int32_t ForwardAnimationEvents(void*, uint32_t kind, void* payload, int32_t) {
  if (kind != kAnimNotifyEvent || payload == nullptr) return -1;
  const AnimEventNotice& notice = *static_cast<const AnimEventNotice*>(payload);
  const EventTrackRecord& record = *notice.record;
  EventHandlerPartsSlot().Get().PostAnimationEvent(notice.node, record.Key(), record.Payload(), record.PayloadWords(),
                                                   notice.value, notice.argument);
  return -1;
}

}  // namespace

AnimatedComponent::AnimatedComponent(Instance* owner, const Skeleton& skeleton, AnimGraphSet* set)
    : set_(set),
      skeleton_(skeleton),
      owner_(owner),
      namedValues_(owner, owner != nullptr ? owner->handle.slotIndex : 0, owner != nullptr ? owner->handle.uniqueId : 0) {
  // Bound before the graph starts, so its first reads find them.
  if (owner_ != nullptr) namedValues_.RegisterBuiltInValues();
  // The forwarding function is in place before UseGraph creates the context, which already
  // receives this component.
  notify_ = {&ForwardAnimationEvents, nullptr};
  sourceOverride_ = set_ != nullptr ? set_->SourceOverride() : nullptr;
  TakeSkeleton(skeleton);
  const AnimLevelSettings* settings = set_ != nullptr ? AnimLevelSettingsOf(*set_) : nullptr;
  const uint8_t level =
      settings != nullptr ? ChooseGraphLevel(*settings, AnimatedComponentPartsSlot().Get().LevelInputs(owner)) : 0;
  // The graph is taken and its context made, but nothing plays yet: until StartGraph sets its
  // flag, Advance returns early and BuildPose produces the rest pose.
  UseGraph(set_ != nullptr ? set_->GetGraph(level) : nullptr);
}

void AnimatedComponent::TakeSkeleton(const Skeleton& skeleton) {
  // The bones as given are remembered apart from skeleton_, which may end up with a count of 0.
  // RefreshSkeleton compares against these, so a refused skeleton offered again is recognised and
  // not checked and logged anew.
  givenBones_ = skeleton.GetBones();
  givenBoneCount_ = skeleton.GetBoneCount();
  skeleton_ = skeleton;
  if (CheckSkeleton(skeleton.GetBones(), skeleton.GetBoneCount()) != SkeletonCheck::kGood) {
    Log("Animated component of instance %u: a skeleton of %u bones refused (250 at most, parents first); "
        "no bones are posed",
        SlotOf(owner_), skeleton.GetBoneCount());
    // A count of 0 makes BuildPose skip the matrices and GetBoneBounds return early, so a refused
    // skeleton needs no further test elsewhere.
    skeleton_ = Skeleton(skeleton.GetBones(), 0);
  }
}

void AnimatedComponent::RefreshSkeleton(const Skeleton& skeleton) {
  // The comparison is by address and count, not content: bones edited in place at the same address
  // are not noticed.
  if (skeleton.GetBones() == givenBones_ && skeleton.GetBoneCount() == givenBoneCount_) return;
  TakeSkeleton(skeleton);
  flags_ |= kPoseOutOfDate;
}

// The order matters: running jobs finish before anything they may read is freed, and the graph
// goes before the deferred objects and the bindings.
AnimatedComponent::~AnimatedComponent() {
  while (!pendingJobs_.Idle()) std::this_thread::yield();
  DropGraph();
  ReleaseDeferred();
  // The owner's table may outlive this component (removal takes it later): leave no getter
  // pointing into it.
  if (owner_ != nullptr) namedValues_.UnbindBuiltInValues();
}

void AnimatedComponent::UseGraph(AnimGraph* graph) {
  graph_ = graph;
  // Without a graph the context holds only the owner and the component.
  context_ = graph_ != nullptr ? graph_->CreateContext(owner_, this) : AnimInstanceContext::Create(nullptr, 0, owner_, this);
}

void AnimatedComponent::DropGraph() {
  // The context goes first because its blocks are released through the descriptors of the graph's
  // layout, which must still be there when that happens.
  AnimInstanceContext::Destroy(context_);
  context_ = nullptr;
  if (graph_ != nullptr) graph_->Release();
  graph_ = nullptr;
}

void AnimatedComponent::SwitchGraphLevel() {
  const AnimLevelSettings* settings = set_ != nullptr ? AnimLevelSettingsOf(*set_) : nullptr;
  if (settings == nullptr) return;
  const AnimLevelInputs inputs = AnimatedComponentPartsSlot().Get().LevelInputs(owner_);
  if (!MaySwitchGraphLevel(*settings, inputs)) return;
  const uint8_t level = ChooseGraphLevel(*settings, inputs);
  const int32_t slot = set_->SlotOf(level);
  // A missing or hosted graph counts as slot -1, so it is replaced as soon as the chosen level has
  // another slot.
  const int32_t current = graph_ != nullptr && !graph_->IsHosted() ? graph_->Index() : -1;
  if (slot == current) return;
  // StopGraph clears notify_, so it is saved here and put back at the end. While the new graph
  // starts, the notify function is therefore unset and Notify answers -1, though the listeners are
  // still called.
  const Listener notify = notify_;
  StopGraph();
  DropGraph();
  UseGraph(set_->GetGraph(level));
  StartGraph(true);
  notify_ = notify;
}

void AnimatedComponent::StartGraph(bool joinSyncGroup) {
  // The started flag is set even when there is no root, which is why the other methods test the
  // root as well as the flag. kMarkTransforms stays set until the next Advance that completes its
  // loop, which reports the change once.
  flags_ |= kGraphStarted | kMarkTransforms;
  if (graph_ == nullptr || graph_->Root() == nullptr) return;
  // Activation comes before the start call, and StopGraph and RestartGraph pair it with
  // Deactivate.
  graph_->Root()->Activate(context_);
  graph_->Root()->Start(context_, {0, static_cast<uint8_t>(joinSyncGroup ? 1 : 0), updateSerial_, 0}, 0.0f);
}

void AnimatedComponent::StopGraph() {
  // Read before the flag is cleared below, since it decides whether the root has to be
  // deactivated.
  const bool started = (flags_ & kGraphStarted) != 0;
  flags_ &= static_cast<uint8_t>(~kGraphStarted);
  // Cleared before the root is deactivated, so notices raised while the graph leaves its states
  // reach the listeners but not the notify function.
  notify_ = {nullptr, nullptr};
  // A root that was never activated has nothing to leave.
  if (started && graph_ != nullptr && graph_->Root() != nullptr) graph_->Root()->Deactivate(context_);
}

// Unlike a StopGraph followed by StartGraph, this keeps the notify function. The graph, its
// context and the blocks already made stay; only the total time returns to 0, and the root starts
// without joining a sync group.
void AnimatedComponent::RestartGraph() {
  if ((flags_ & kGraphStarted) != 0 && graph_ != nullptr && graph_->Root() != nullptr) graph_->Root()->Deactivate(context_);
  totalTime_ = 0.0f;
  flags_ |= kPoseOutOfDate;
  StartGraph(false);
}

void AnimatedComponent::SetDecodeJobs(AnimFrameJobs* jobs) {
  // Decodes gathered for this component must reach the workers before anything waits for them.
  if (decodeJobs_ != nullptr && decodeJobs_ != jobs) decodeJobs_->Flush();
  decodeJobs_ = jobs;
}

void AnimatedComponent::ReleaseDeferred() {
  if (deferred_.Count() == 0) return;
  // What was handed over may still be read by a job of an unfinished frame.
  if (decodeJobs_ != nullptr) {
    decodeJobs_->WaitForPending(pendingJobs_);
  } else {
    WaitForPendingJobs(pendingJobs_);
  }
  // Reached only after the wait above, so no counted job can still be using an object when it is
  // destroyed. The entries are cleared afterwards, which keeps a second call from destroying them
  // again.
  for (const Deferred& entry : deferred_) entry.destroy(entry.object);
  deferred_.Clear();
}

// Moves the graph forward by one frame in sub-steps, each no longer than the time the root says it
// has left. With 5 units to spend and a root that answers 2 and then 4, the first step is 2 and
// the second, marked as the last, is 3. The pose is marked out of date even when the method
// returns early.
void AnimatedComponent::Advance(float frameTime) {
  ReleaseDeferred();
  flags_ |= kPoseOutOfDate;
  lastSubSteps_ = 0;
  // Done before the root is fetched, because a level switch replaces both graph_ and context_.
  SwitchGraphLevel();
  IAnimGraphNode* root = graph_ != nullptr ? graph_->Root() : nullptr;
  if (root == nullptr || (flags_ & kGraphStarted) == 0) return;
  if (owner_ != nullptr && (owner_->flags & Instance::kInCinematic) != 0) return;
  float remaining = speedFactor_ * frameTime * kAnimGraphUnitsPerFrame;
  // The negated form also turns away NaN, besides times too small to matter.
  if (!(remaining >= kAnimMinWeight)) return;
  // Runs before kAdvancing is set, so a request posted in response to the source change is handled
  // at once, before the first sub-step, instead of being queued.
  if (sourceOverride_ != nullptr) UpdateSourceInstance(FindSourceInstance(), sourceOverride_->key);

  // From here to the end of the loop PostRequest only queues, so the graph is not asked to handle
  // a request in the middle of its own Advance.
  flags_ |= kAdvancing;
  const uint32_t limit = SubStepLimit(frameTime);
  // Requests taken keep the loop going past the limit; a graph that takes one every sub-step
  // would never stop, so the queue's worth of sub-steps more is the most a frame gets.
  const uint32_t hardLimit = limit + kExtraRequestSubSteps;
  uint8_t carried = 0;
  uint32_t k = 0;
  bool more = true;
  while (more) {
    ++updateSerial_;
    AnimAdvanceRecord record = {0.0f, 0, 0.0f, 1.0f, updateSerial_,
                                static_cast<uint8_t>((carried & kCarriedAdvanceFlags) | AnimAdvanceRecord::kDominant)};
    flags_ = static_cast<uint8_t>(k == 0 ? flags_ | kFirstSubStep : flags_ & ~kFirstSubStep);
    ++k;
    // k already counts this sub-step, so with a limit of 12 the twelfth is still played and then
    // ends the loop, unless a request taken below extends it.
    more = k < limit;
    const float r = root->GetTimeRemaining(context_, {0, 0, static_cast<int32_t>(updateSerial_), 0});
    // A root with no time left, or a NaN answer, ends the frame here and drops whatever time
    // remains.
    if (!(r > 0.0f)) break;
    // When the remaining time equals r exactly, the other branch is taken, so the step is still
    // marked as the last one.
    if (remaining > r) {
      totalTime_ += r;
      record.step = r;
      root->Advance(context_, record);
      remaining -= r;
    } else {
      record.flags |= AnimAdvanceRecord::kLastSubStep;
      totalTime_ += remaining;
      record.step = remaining;
      root->Advance(context_, record);
      remaining = 0.0f;
      more = false;
    }
    // Read after Advance, so flags on the record at that point can reach the next sub-step; the
    // mask there lets only bits 4, 6 and 7 through.
    carried = record.flags;
    // A request that was taken gives the graph another sub-step, even when the frame's time is
    // spent. In that case remaining is 0, the last-step branch runs again and the step has length
    // 0.
    if (ProcessQueuedRequests(0) > 0) more = true;
    if (more && k >= hardLimit) {
      Log("Animated component of instance %u: requests kept its advance going for %u sub-steps; stopped",
          SlotOf(owner_), k);
      more = false;
    }
  }
  // Also counts a sub-step that ended the loop because the root had no time left.
  lastSubSteps_ = k;
  flags_ &= static_cast<uint8_t>(~kAdvancing);
  if ((flags_ & kMarkTransforms) != 0) {
    MarkTransformsChanged();
    flags_ &= static_cast<uint8_t>(~kMarkTransforms);
  }
}

// Hands the queued requests to the root in order and returns the sum of its answers. Without a
// root they are discarded, because the queue is cleared either way.
uint8_t AnimatedComponent::ProcessQueuedRequests(uint32_t argument) {
  IAnimGraphNode* root = graph_ != nullptr ? graph_->Root() : nullptr;
  uint8_t taken = 0;
  // Requests posted by the handlers are appended and handled in this same pass.
  for (uint32_t i = 0; i < requests_.Count(); ++i) {
    AnimQueuedRequest& entry = requests_.At(i);
    if (entry.id == 0) break;
    if (root != nullptr) {
      taken = static_cast<uint8_t>(
          taken + root->HandleRequest(context_, entry.id, argument, entry.hasPayload != 0 ? entry.payload : nullptr));
    }
  }
  // Cleared only after the whole pass: the payload pointers given to HandleRequest point into the
  // queue's entries, and the loop index relies on handled entries keeping their places.
  requests_.Clear();
  return taken;
}

// Returns what the root and the requests that followed answered, or 0 for a request that was only
// queued or dropped. The queue keeps the id and payload but not the argument: a queued request
// later gets 0 from Advance, or the argument of the outer PostRequest that drains it.
uint8_t AnimatedComponent::PostRequest(uint32_t id, uint32_t argument, const void* payload) {
  if ((flags_ & kAdvancing) != 0) {
    if (!requests_.Push(id, payload)) {
      ++droppedRequests_;
      Log("Animated component of instance %u: request %u dropped, %u already queued", SlotOf(owner_), id,
          AnimRequestQueue::kCapacity);
    }
    return 0;
  }
  // Set while the root handles the request, so requests its handlers post are queued and drained
  // below instead of re-entering the graph.
  flags_ |= kAdvancing;
  IAnimGraphNode* root = graph_ != nullptr ? graph_->Root() : nullptr;
  const uint8_t result =
      root != nullptr ? root->HandleRequest(context_, id, argument, const_cast<void*>(payload)) : uint8_t{0};
  const uint8_t processed = ProcessQueuedRequests(argument);
  flags_ &= static_cast<uint8_t>(~kAdvancing);
  return static_cast<uint8_t>(result + processed);
}

void AnimatedComponent::BuildPose(Matrix* target, AnimFrameJobs* jobs) {
  const uint32_t count = skeleton_.GetBoneCount();
  boneTarget_ = target;
  // Evaluated on the stack, whose lines this thread has at hand, also with jobs: the frame's
  // memory was last used by the workers, and writing the pose there piece by piece waits on
  // every line; the matrix job gets a copy written in one go.
  alignas(16) uint8_t memory[PoseSlot::ExternalSize(kMaxAnimatedBones)];
  PoseSlot pose;
  // The buffer has room for kMaxAnimatedBones. TakeSkeleton's check is what bounds the count, both
  // here and in the uint8_t cast for Evaluate, so skeleton_ must not be set without it.
  pose.PlaceExternal(count, memory);
  pose.Reset(1.0f);
  if (graph_ != nullptr && graph_->Root() != nullptr && (flags_ & kGraphStarted) != 0) {
    graph_->Root()->Evaluate(context_, {nullptr, 1.0f, &pose, static_cast<uint8_t>(count),
                                        AnimEvaluateRecord::kFillUnanimated});
  } else {
    pose.AddRestPose(nullptr, skeleton_, 1.0f);
  }
  if (count > 0) {
    const PoseBuffer& buffer = *pose.Buffer();
    // Bone 0 does not keep its evaluated transform: it takes the pose's separate root motion, or
    // zeros where the matching flag is off. This has to happen before the matrices are built,
    // since the other bones follow from it.
    AnimBoneTransform& root = pose.Transforms()[0];
    const float scale = rootTranslationScale_;
    root.translation = (flags_ & kApplyRootTranslation) != 0
                           ? Vector4{buffer.rootTranslation.x * scale, buffer.rootTranslation.y * scale,
                                     buffer.rootTranslation.z * scale, buffer.rootTranslation.w * scale}
                           : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    root.rotation = (flags_ & kApplyRootRotation) != 0 ? buffer.rootRotation : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (jobs != nullptr) {
      // With jobs, the matrices in target are written by a worker and may not be ready when
      // BuildPose returns, so readers have to wait for the job. Without jobs they are complete
      // here.
      jobs->SubmitBuildTransforms(count, pose.Transforms(), skeleton_.GetBones(), target);
    } else {
      BuildBoneMatrices(count, pose.Transforms(), skeleton_.GetBones(), target);
    }
  }
  ++g_posesBuilt;
  Notify(kAnimNotifyPoseBuilt, nullptr, 0);
  pose.Release();
  flags_ &= static_cast<uint8_t>(~kPoseOutOfDate);
}

uint32_t AnimatedComponent::PosesBuilt() { return g_posesBuilt; }

uint32_t AnimatedComponent::TransitionsTaken() { return g_transitionsTaken; }

void AnimatedComponent::SendCinematicStarted(bool blend) {
  PostRequest(blend ? MakeEventId("Instance_OnCinematicStarted_Blend") : MakeEventId("Instance_OnCinematicStarted"), 0,
              nullptr);
}

void AnimatedComponent::SendCinematicEnded(bool blend) {
  PostRequest(blend ? MakeEventId("Instance_OnCinematicEnded_Blend") : MakeEventId("Instance_OnCinematicEnded"), 0,
              nullptr);
}

// Computes a box around the bone positions, measured along bone 0's axes from bone 0's position.
// It reads the matrices of the last BuildPose target, so any job writing them must be done. With
// no target or no bones, min and max are left untouched.
void AnimatedComponent::GetBoneBounds(Vector4* min, Vector4* max) const {
  const uint32_t count = skeleton_.GetBoneCount();
  if (boneTarget_ == nullptr || count == 0) return;
  // Bone b's matrix is target[b + 1]: the world slot comes first.
  const Matrix& frame = boneTarget_[1];
  // Starting at zero puts bone 0 itself in the box, so low never exceeds 0 and high is never below
  // it. With unit axes, bone 0 at x = 10 and others at x = 12 and x = 7, the x range becomes -3 to
  // 2.
  float low[3] = {0.0f, 0.0f, 0.0f};
  float high[3] = {0.0f, 0.0f, 0.0f};
  for (uint32_t b = 1; b < count; ++b) {
    const Matrix& bone = boneTarget_[b + 1];
    const float d[3] = {bone.m[3][0] - frame.m[3][0], bone.m[3][1] - frame.m[3][1], bone.m[3][2] - frame.m[3][2]};
    for (uint32_t axis = 0; axis < 3; ++axis) {
      // Rows 0 to 2 of the frame are its axes and row 3 its position, so the dot product with a
      // row gives the distance along that axis. If the axes are scaled, the result is scaled with
      // them.
      const float p = d[0] * frame.m[axis][0] + d[1] * frame.m[axis][1] + d[2] * frame.m[axis][2];
      low[axis] = std::min(low[axis], p);
      high[axis] = std::max(high[axis], p);
    }
  }
  *min = {low[0], low[1], low[2], 0.0f};
  *max = {high[0], high[1], high[2], 0.0f};
}

void AnimatedComponent::SetNotifyFunction(AnimNotifyFunction function, void* data) { notify_ = {function, data}; }

void AnimatedComponent::AddListener(AnimNotifyFunction function, void* data) { listeners_.PushBack({function, data}); }

void AnimatedComponent::RemoveListener(AnimNotifyFunction function, void* data) {
  for (uint32_t i = 0; i < listeners_.Count(); ++i) {
    // Function and data must both match, and only the first match goes: a pair added twice has to
    // be removed twice.
    if (listeners_[i].function != function || listeners_[i].data != data) continue;
    listeners_.EraseAt(i);
    return;
  }
}

int32_t AnimatedComponent::Notify(uint32_t kind, void* data, int32_t argument) {
  // The event's script runs before the notify function and the listeners hear of the event, and it
  // runs even when neither is set.
  if (kind == kAnimNotifyEvent && data != nullptr) RunEventScript(*static_cast<const AnimEventNotice*>(data));
  if (kind == kAnimNotifyTransitionTaking) ++g_transitionsTaken;
  // No answer is -1: 0 would name bone 0 to the special-bone question.
  const int32_t result = notify_.function != nullptr ? notify_.function(notify_.data, kind, data, argument) : -1;
  // Listeners hear every notice, but their answers are ignored. The live list is walked, so a
  // callback should not add or remove listeners.
  for (const Listener& listener : listeners_) listener.function(listener.data, kind, data, argument);
  return result;
}

void AnimatedComponent::RunEventScript(const AnimEventNotice& notice) const {
  constexpr uint16_t kSubTypeBits = 0x0003;
  constexpr uint32_t kCodeBits = 0xFFFF;
  constexpr uint32_t kNumberShift = 16;
  const EventTrackRecord* record = notice.record;
  if (record == nullptr || owner_ == nullptr || (record->header & kSubTypeBits) != kAnimEventScriptType) return;
  if (record->PayloadWords() == 0 || (record->Payload()[0] & kCodeBits) != kAnimEventScriptCode) return;
  // The first payload word holds the code in its low half and the script number in its high half.
  // The number is signed: 5 in the high half gives script 5, and 0xFFFF gives -1.
  const auto number = static_cast<int16_t>(record->Payload()[0] >> kNumberShift);
  AnimatedComponentParts& parts = AnimatedComponentPartsSlot().Get();
  parts.RunAnimationEventScript(owner_, number);
  // The parent runs the same script in addition to the owner, not instead of it, and only if the
  // owner's query answers nonzero.
  if (owner_->parent != nullptr && Instance::Query(owner_, kAnimEventsToParentQuery) != 0) {
    parts.RunAnimationEventScript(owner_->parent, number);
  }
}

Instance* AnimatedComponent::FindSourceInstance() const {
  if (sourceOverride_ == nullptr) return nullptr;
  // For this kind the stored handle is itself the source, so Advance normally finds no change.
  // Once the stored instance can no longer be found, the lookup gives null, and
  // UpdateSourceInstance clears the handle and broadcasts the reset.
  if (sourceOverride_->key == kStoredSourceKind) return GetSourceInstance();
  return AnimatedComponentPartsSlot().Get().FindSourceInstance(owner_, sourceOverride_->key);
}

void AnimatedComponent::UpdateSourceInstance(Instance* instance, uint32_t key) {
  // A key other than the override's own is ignored, so callers may report changes of any source
  // kind.
  if (sourceOverride_ == nullptr || sourceOverride_->key != key || graph_ == nullptr || graph_->Root() == nullptr) return;
  const InstanceHandle handle = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
  if (handle == sourceHandle_) return;
  // Stored before the broadcast, so handlers that ask for the source already get the new one, and
  // a nested update with the same instance stops at the comparison above.
  sourceHandle_ = handle;
  if (owner_ != nullptr && GetEventManager() != nullptr) {
    GetEventManager()->BroadcastByName(kResetStateTransitionsEvent, owner_, 0, nullptr, 0);
  }
}

Instance* AnimatedComponent::GetSourceInstance() const {
  return sourceHandle_.IsSet() ? FindInstance(sourceHandle_.slotIndex, sourceHandle_.uniqueId) : nullptr;
}

AnimComponentAccess* AnimatedComponent::SourceOverrideComponent() const {
  const Instance* source = GetSourceInstance();
  return source != nullptr ? FindAnimatedComponent(*source) : nullptr;
}

// Answers from the start entry and the count of hosted graphs alone, without asking the set for
// the graph itself.
bool AnimatedComponent::HasHostedGraphFor(const Instance* instance, int32_t key) const {
  const AnimHostedStartEntry* entry = set_ != nullptr ? set_->FindHostedStart(instance, key) : nullptr;
  return entry != nullptr && entry->hostedIndex < set_->HostedCount();
}

AnimGraph* AnimatedComponent::GetHostedGraphFor(const Instance* instance, int32_t key) const {
  const AnimHostedStartEntry* entry = set_ != nullptr ? set_->FindHostedStart(instance, key) : nullptr;
  return entry != nullptr ? set_->GetHostedGraph(entry->hostedIndex) : nullptr;
}

const AnimBlendParams* AnimatedComponent::GetHostedStartBlend(const Instance* instance, int32_t key) const {
  const AnimHostedStartEntry* entry = set_ != nullptr ? set_->FindHostedStart(instance, key) : nullptr;
  return entry != nullptr ? set_->BlendParamsAt(entry->startBlend) : nullptr;
}

const AnimBlendParams* AnimatedComponent::GetHostedEndBlend(const Instance* instance, int32_t key) const {
  const AnimHostedStartEntry* entry = set_ != nullptr ? set_->FindHostedStart(instance, key) : nullptr;
  return entry != nullptr ? set_->BlendParamsAt(entry->endBlend) : nullptr;
}

const BoneWeightRange* AnimatedComponent::GetBoneRanges(uint8_t number) {
  const BoneWeightRange* list = set_ != nullptr ? set_->BoneRanges(number) : nullptr;
  return list != nullptr ? list : kDefaultBoneRanges;
}

bool AnimatedComponent::SetAnimGoal(int32_t type, uint32_t id) {
  // When Set returns false, no event is sent and the caller gets false too.
  if (!goals_.Set(type, id, AnimatedComponentPartsSlot().Get().Milliseconds())) return false;
  if (owner_ != nullptr && GetEventManager() != nullptr) {
    // Two 32-bit words, slot and unique id, make up the 8 bytes announced as the payload size.
    const uint32_t payload[kGoalPayloadBytes / sizeof(uint32_t)] = {owner_->handle.slotIndex, owner_->handle.uniqueId};
    GetEventManager()->BroadcastByName("Instance_AnimGoal_Changed", owner_, kGoalPayloadBytes, payload, 0);
  }
  return true;
}

TypedValue AnimatedComponent::GetNamedValue(uint16_t name, int32_t kind) { return namedValues_.GetNamedValue(name, kind); }

bool AnimatedComponent::SetNamedValue(uint16_t name, const TypedValue& value) {
  return namedValues_.SetNamedValue(name, value);
}

const AnimClip* AnimatedComponent::GetClip(uint16_t index) {
  return AnimatedComponentPartsSlot().Get().GetClip(owner_, index);
}

EventTrack AnimatedComponent::GetClipEvents(uint16_t index) {
  return AnimatedComponentPartsSlot().Get().GetClipEvents(owner_, index);
}

void AnimatedComponent::ApplyExtraTracks(const AnimExtraTrackArea& area, uint32_t boneCount, bool singleFrame) {
  AnimatedComponentPartsSlot().Get().ApplyExtraTracks(owner_, area, boneCount, singleFrame);
}

// Binary search for the first entry whose key is not below the given one. With keys 2, 5 and 9,
// key 5 gives 1, key 6 gives 2 and key 10 gives 3, which equals the count. Callers must therefore
// check the range before comparing the key.
uint32_t AnimatedComponent::SyncGroupPosition(int32_t key) const {
  uint32_t low = 0;
  uint32_t high = syncGroups_.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (syncGroups_[middle].key < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

const SyncGroupEntry* AnimatedComponent::FindSyncGroup(int32_t key) {
  const uint32_t at = SyncGroupPosition(key);
  // The pointer leads into the array itself, so it must not be kept across a SetSyncGroup or
  // RemoveSyncGroup, which may move entries.
  return at < syncGroups_.Count() && syncGroups_[at].key == key ? &syncGroups_[at].entry : nullptr;
}

void AnimatedComponent::SetSyncGroup(int32_t key, const SyncGroupEntry& entry) {
  const uint32_t at = SyncGroupPosition(key);
  if (at < syncGroups_.Count() && syncGroups_[at].key == key) {
    syncGroups_[at].entry = entry;
    return;
  }
  const SyncGroup group = {key, entry};
  // Inserting at the searched position keeps the keys sorted, which SyncGroupPosition depends on;
  // the test above keeps them unique.
  syncGroups_.Insert(syncGroups_.begin() + at, &group, &group + 1);
}

void AnimatedComponent::RemoveSyncGroup(int32_t key) {
  const uint32_t at = SyncGroupPosition(key);
  if (at < syncGroups_.Count() && syncGroups_[at].key == key) syncGroups_.EraseAt(at);
}

bool AnimatedComponent::TestCondition(int32_t id) { return AnimatedComponentPartsSlot().Get().TestCondition(owner_, id); }

void AnimatedComponent::MarkTransformsChanged() { AnimatedComponentPartsSlot().Get().MarkTransformsChanged(owner_); }

void AnimatedComponent::EndAlignment() {
  // The test keeps the count from dropping below zero on an unmatched call; the change is flagged
  // either way.
  if (runningAlignments_ > 0) --runningAlignments_;
  alignmentStateChanged_ = 1;
}

const Matrix* AnimatedComponent::PreviousBoneMatrices(uint32_t* count) {
  *count = boneTarget_ != nullptr ? skeleton_.GetBoneCount() : 0;
  // Skips the world slot, so index 0 of the result is bone 0. The count is 0 whenever the pointer
  // is null.
  return boneTarget_ != nullptr ? boneTarget_ + 1 : nullptr;
}

AnimCarrierMotion AnimatedComponent::GetCarrierMotion() {
  return {carrierVelocity_, carrierRotation_, GetFrameTimeScale().Get()};
}

bool AnimatedComponent::AskConditionHook(uint32_t id, const void* condition) {
  const bool answer = conditionHook_.function != nullptr && conditionHook_.function(conditionHook_.data, id, condition) != 0;
  // These hooks run whatever the main hook answered, but only the main hook decides the result;
  // without one the answer is false.
  for (const Hook& hook : conditionHooks_) hook.function(hook.data, id, condition);
  return answer;
}

uint32_t AnimatedComponent::EventInstanceId() const { return owner_ != nullptr ? owner_->handle.uniqueId : 0; }

uint32_t AnimatedComponent::GetAnimGoal(uint32_t kind) {
  // A kind out of range gets the goal of kind 0 rather than an error.
  return kind < kAnimGoalKinds ? goals_.Get(static_cast<int32_t>(kind)) : goals_.Get(0);
}

void AnimatedComponent::ApplyRootModes(uint8_t translationMode, uint8_t rotationMode) {
  // Mode 0 keeps what is set; mode 2 turns the root motion off; any other turns it on.
  constexpr uint8_t kKeep = 0, kOff = 2;
  const auto apply = [this](uint8_t mode, uint8_t flag) {
    if (mode == kKeep) return;
    flags_ = mode == kOff ? static_cast<uint8_t>(flags_ & ~flag) : static_cast<uint8_t>(flags_ | flag);
  };
  // Modes 2 and 0, for example, switch root translation off and leave rotation as it was.
  // BuildPose reads both flags the next time it fills bone 0.
  apply(translationMode, kApplyRootTranslation);
  apply(rotationMode, kApplyRootRotation);
}

}  // namespace zyn
