/*
 * Hands an animated object over to a physics ragdoll and reads the bodies back into the pose; a
 * second node also drives the joints with motors towards an input pose. Advance starts, replaces
 * and blends the ragdoll, and Evaluate turns its bodies into weighted bone transforms and, when
 * asked, root motion. The driven node runs the base Evaluate before its own drive, because it
 * reads the body snapshot kept in the base state. Each level has its own per-instance block, and
 * Deactivate ends the blends or the ragdoll and gives back the root joint and the saved motors.
 */
#include "engine/anim/nodes/bones/AnimRagdollNodes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/RecordNodeFactory.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/anim/nodes/bones/LeastAnimRagdollServices.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

/// The root falls back to the instance when the ragdoll root runs farther than this.
constexpr float kRunawayRootDistance = 20.0f;
/// The ground ray reaches this far below the root body, in root-bone heights.
constexpr float kGroundRayHeights = 1.15f;
constexpr uint8_t kFirstBodyTeleports = 0x01;
// These numbers are compared with what JointType returns; the type decides how limits are widened
// and how a motor velocity is split over the axes.
constexpr int32_t kConeTwistJoint = 19;
constexpr int32_t kBallJoint = 5;
constexpr int32_t kHingeJoint = 1;
constexpr int32_t kTwoAxisJoint = 8;
constexpr float kDrivenRadiansPerDegree = 0.017453292f;
// The two gains hold while inputs 2 and 3 are not linked.
constexpr float kDefaultStrengthGain = 0.1f;
constexpr float kDefaultVelocityGain = 0.8f;
constexpr float kSmallestRootStrengthValue = 0.01f;
/// The base record of a driven node: its own record's fields are read through the getters.
const RagdollNodeData kDrivenBaseRecord = {};

AnimRagdollServices& Physics() { return AnimRagdollServicesSlot().Get(); }

// The memory is not initialised and no constructor runs, so callers fill each element before they
// read it. A count of 0 gives null.
template <class T>
T* HeapArray(uint32_t count) {
  return count != 0 ? static_cast<T*>(GameHeap().Alloc(sizeof(T) * count, kMemMisc)) : nullptr;
}

// Clears the caller's pointer as well, so freeing the same array twice does nothing the second
// time.
template <class T>
void FreeArray(T** array) {
  if (*array != nullptr) GameHeap().Free(*array);
  *array = nullptr;
}

void InitRagdollState(void* memory) { new (memory) AnimRagdollNode::State{}; }

// The arrays come from the game heap through raw pointers, so they are freed by hand before the
// state's destructor runs.
void ReleaseRagdollState(void* memory) {
  auto* state = static_cast<AnimRagdollNode::State*>(memory);
  FreeArray(&state->bones);
  FreeArray(&state->savedLimits);
  FreeArray(&state->savedStrengths);
  FreeArray(&state->drivenMask);
  FreeArray(&state->remembered);
  state->pose.ReleaseIfAny();
  state->~State();
}

// A followBlend of 1 means the followed pose is used unblended; StartFollowing sets it to 0 to
// begin the fade.
void InitDrivenState(void* memory) {
  auto* state = new (memory) AnimDrivenRagdollNode::State{};
  state->strengthGain = kDefaultStrengthGain;
  state->velocityGain = kDefaultVelocityGain;
  state->followBlend = 1.0f;
}

// Frees the arrays and the pose, but not the root joint: Deactivate has to give that back while
// the state still exists.
void ReleaseDrivenState(void* memory) {
  auto* state = static_cast<AnimDrivenRagdollNode::State*>(memory);
  FreeArray(&state->starts);
  FreeArray(&state->savedMotors);
  state->followed.ReleaseIfAny();
  state->~State();
}

// Null means the record passes: it lies wholly inside the object data and is aligned for its type.
// Otherwise the returned text is the error.
template <class Record>
const char* CheckRagdollRecord(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(Record), alignof(Record)) ? nullptr
                                                                   : "a ragdoll node's record lies outside the object data";
}

// The registrars do their work during static initialisation and tie each type name to its factory
// and its record check.
const AnimNodeRegistrar kRagdollDataType(AnimRagdollDataNode::kTypeName,
                                         &CreateRecordNode<AnimRagdollDataNode, RagdollDataNodeData>,
                                         &CheckRagdollRecord<RagdollDataNodeData>);
const AnimNodeRegistrar kRagdollType(AnimRagdollNode::kTypeName,
                                     &CreateRecordNode<AnimRagdollNode, RagdollNodeData>,
                                     &CheckRagdollRecord<RagdollNodeData>);
const AnimNodeRegistrar kDrivenRagdollType(AnimDrivenRagdollNode::kTypeName,
                                           &CreateRecordNode<AnimDrivenRagdollNode, DrivenRagdollNodeData>,
                                           &CheckRagdollRecord<DrivenRagdollNodeData>);

// The step by which the limit, strength and follow timers count down, so their lengths are in the
// same unit.
float FrameStep() { return GetFrameTimeScale().Get(); }

// Reads as b applied first, then a. Conjugate(parent) times child therefore gives the child's
// rotation relative to its parent.
Quaternion RagdollProduct(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

Quaternion RagdollConjugate(const Quaternion& q) {
  Quaternion out;
  QuaternionConjugate(&out, q);
  return out;
}

Quaternion RagdollRotation(const Vector4& rotationVector) {
  Quaternion q;
  q.FromRotationVector({rotationVector.x, rotationVector.y, rotationVector.z, 0.0f});
  return q;
}

// Poses keep rotations as rotation vectors, which can be scaled by a weight and summed. The fourth
// component is 0 and takes no part.
Vector4 AsRotationVector(const Quaternion& q) {
  const Vector3 r = QuaternionToRotationVector(q);
  return {r.x, r.y, r.z, 0.0f};
}

// Callers test that the link has a node before they come here.
float LinkedFloat(const AnimNodeLink& link, AnimInstanceContext* ctx) {
  TypedValue value;
  return EvaluateLinkValue(&value, link, ctx)->ToFloat();
}

const Skeleton* SkeletonOf(AnimInstanceContext* ctx) {
  return ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
}

/// Whether skeleton bone `b` lies below bone `top` (a descendant, not `top` itself).
bool IsBelow(const Skeleton& skeleton, int32_t b, int32_t top) {
  const uint32_t count = skeleton.GetBoneCount();
  // The step limit ends the walk even if the parent links form a loop. The parent is taken before
  // the comparison, which is why a bone does not count as below itself.
  for (uint32_t steps = 0; steps <= count && b >= 0 && static_cast<uint32_t>(b) < count; ++steps) {
    b = skeleton.GetBones()[b].parent;
    if (b == top) return true;
  }
  return false;
}

bool IsFiniteLimits(const Vector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

/// The error between a target and a current orientation as a world axis and an angle.
void ErrorAxisAngle(const Quaternion& target, const Quaternion& current, const Quaternion& toWorld, Vector3* axis,
                    float* angle) {
  // This is the rotation that leads from the target to the current orientation, expressed in the
  // target's frame. A motor must therefore turn against it, which is why Drive negates the angle.
  Quaternion error = RagdollProduct(RagdollConjugate(target), current);
  // A quaternion and its negative are the same rotation, and a positive w picks the short way
  // round. For example w = -0.5 would read as 240 degrees; flipped to 0.5 it is 120 degrees about
  // the opposite axis.
  if (error.w < 0.0f) error = {-error.x, -error.y, -error.z, -error.w};
  Vector3 local;
  // The axis is still in the target's frame, so it is turned by the target first and then by
  // toWorld.
  error.ToAxisAngle(&local, angle);
  *axis = QuaternionRotate(toWorld, QuaternionRotate(target, local));
}

}  // namespace

ServiceSlot<AnimRagdollServices>& AnimRagdollServicesSlot() {
  static LeastAnimRagdollServices least;
  static ServiceSlot<AnimRagdollServices> slot(least);
  return slot;
}

// Puts the object's ragdoll definition for the record's index on the output as a pointer, which
// the ragdoll node takes at its definition input. Without an owner the pointer is null.
TypedValue* AnimRagdollDataNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext* ctx) {
  const void* definition = ctx->owner != nullptr ? Physics().GetRagdollDefinition(ctx->owner, data_->index) : nullptr;
  *out = TypedValue::Pointer(const_cast<void*>(definition));
  return out;
}

AnimRagdollNode::AnimRagdollNode(AnimGraph* graph, const RagdollNodeData* data) : AnimRagdollNode(graph, data, 1) {}

// The input count is a parameter so that the driven node can reserve more inputs on the same
// pipeline base.
AnimRagdollNode::AnimRagdollNode(AnimGraph* graph, const RagdollNodeData* data, uint32_t inputCount)
    : AnimPipelineNode(graph, 1, inputCount, 0),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), &InitRagdollState, &ReleaseRagdollState, "Ragdoll")) {}

AnimRagdollNode::State* AnimRagdollNode::InstanceState(AnimInstanceContext* ctx) const {
  return AnimBlock<State>(ctx, blockIndex_);
}

// Keeps a pose to show until a ragdoll runs, and to use below the end bodies later. Without a
// skeleton the state gets no pose here.
void AnimRagdollNode::Activate(AnimInstanceContext* ctx) {
  State* state = InstanceState(ctx);
  AnimPipelineNode::Activate(ctx);
  // The instance's current pose, rebuilt from its bone matrices, stands for the animation.
  const Skeleton* skeleton = SkeletonOf(ctx);
  if (skeleton == nullptr) return;
  uint32_t built = 0;
  const Matrix* matrices = ctx->component->PreviousBoneMatrices(&built);
  state->pose.EnsureSize(skeleton->GetBoneCount(), nullptr);
  // Matrices for fewer bones than the skeleton has cannot give a whole pose, so the rest pose at
  // full weight takes their place.
  if (built >= skeleton->GetBoneCount()) {
    state->pose.CaptureFromMatrices(*skeleton, matrices);
  } else {
    state->pose.Reset(1.0f);
    state->pose.AddRestPose(nullptr, *skeleton, 1.0f);
  }
  state->pose.SetHoldsPose(true);
}

// Stops the running ragdoll so that another definition can start, and keeps each joint's limits
// with the skeleton bone it belongs to. The limits have to be read before StopRagdoll, while the
// bodies and joints still exist.
void AnimRagdollNode::ReplaceRagdoll(AnimInstanceContext* ctx, State* state) {
  AnimRagdollServices& physics = Physics();
  Instance* owner = ctx->owner;
  const uint32_t count = physics.BoneCount(owner);
  FreeArray(&state->remembered);
  state->remembered = HeapArray<State::Remembered>(count);
  state->rememberedCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    const AnimRagdollBone bone = physics.Bone(owner, i);
    state->remembered[i] = {bone.joint != nullptr ? physics.GetLimits(bone.joint) : Vector4{0, 0, 0, 0},
                            bone.skeletonBone};
  }
  physics.SendInstanceMessage(owner, kEvActionLeaveRagdoll);
  physics.StopRagdoll(owner);
  physics.SetProxyMaskBit(owner, kRagdollProxyMaskBit, false);
  // The new ragdoll may have other end bodies, so the mask must be built again.
  state->maskBuilt = 0;
}

// Starts the ragdoll, carries over limits remembered from a replaced one, then saves the joint
// values at which the blends will end. The caller sends the messages when started comes back true.
void AnimRagdollNode::StartRagdoll(AnimInstanceContext* ctx, State* state, const void* definition, bool* started) {
  AnimRagdollServices& physics = Physics();
  Instance* owner = ctx->owner;
  if (physics.RemovesFirst(definition)) physics.RemoveFromPhysicsWorld(owner);
  // On failure the remembered limits stay in the state, and a later Advance tries again while the
  // definition is still supplied.
  if (!physics.StartRagdoll(owner, definition)) return;
  const uint32_t count = physics.BoneCount(owner);
  const Skeleton* skeleton = SkeletonOf(ctx);
  // The limits of the ragdoll it replaced carry over to the nearest bone they were kept for.
  for (uint32_t i = 0; i < count && state->rememberedCount != 0 && skeleton != nullptr; ++i) {
    const AnimRagdollBone bone = physics.Bone(owner, i);
    if (bone.joint == nullptr) continue;
    int32_t b = bone.skeletonBone;
    // Climbs from the new body's bone towards the skeleton root until a remembered bone turns up.
    // If the old ragdoll had a body on bone 4 and the new one sits on bone 6 with parents 5 and 4,
    // the limits of bone 4 are taken. The step limit guards against looping parents.
    for (uint32_t steps = 0; steps <= skeleton->GetBoneCount() && b >= 0; ++steps) {
      const State::Remembered* found = nullptr;
      for (uint32_t r = 0; r < state->rememberedCount && found == nullptr; ++r) {
        if (state->remembered[r].skeletonBone == b) found = &state->remembered[r];
      }
      if (found != nullptr) {
        // Limits that are not finite are not applied, and the search still ends here, so the joint
        // keeps those it started with.
        if (IsFiniteLimits(found->limits)) physics.SetLimits(bone.joint, found->limits);
        break;
      }
      b = static_cast<uint32_t>(b) < skeleton->GetBoneCount() ? skeleton->GetBones()[b].parent : -1;
    }
  }
  FreeArray(&state->remembered);
  state->rememberedCount = 0;

  // Saved after the carry-over, so the limit blend ends at the carried limits and not at those the
  // definition gave.
  FreeArray(&state->savedLimits);
  FreeArray(&state->savedStrengths);
  state->savedCount = count;
  state->savedLimits = HeapArray<Vector4>(count);
  state->savedStrengths = HeapArray<float>(count);
  for (uint32_t i = 0; i < count; ++i) {
    const AnimRagdollJoint joint = physics.Bone(owner, i).joint;
    state->savedLimits[i] = joint != nullptr ? physics.GetLimits(joint) : Vector4{0, 0, 0, 0};
    state->savedStrengths[i] = joint != nullptr ? physics.GetStrength(joint) : 0.0f;
  }
  // Both timers start full. The blends first run on the next Advance, because this one took the
  // start branch instead.
  state->limitTime = LimitBlendTime();
  state->strengthTime = StrengthBlendTime();
  *started = true;
}

// Starts the joints with widened limits and narrows them to the saved ones, so a pose outside the
// limits is not forced back in one step. When the timer runs below zero, the saved limits are
// written exactly and later calls return at once.
void AnimRagdollNode::BlendLimits(State* state, Instance* owner, float dt) const {
  if (!(state->limitTime > 0.0f)) return;
  AnimRagdollServices& physics = Physics();
  state->limitTime -= dt;
  const bool over = state->limitTime < 0.0f;
  if (over) state->limitTime = 0.0f;
  // The share of the blend still to go: 1 at the start, 0.25 when a quarter of the time is left.
  // The early return above also avoids a division for a blend time of 0, since the timer then
  // starts at 0.
  const float f = over ? 0.0f : state->limitTime / LimitBlendTime();
  const float widen = f * kLimitWidening;
  // The running ragdoll may have another number of bodies than were saved, so the smaller count
  // bounds both arrays.
  const uint32_t count = std::min(state->savedCount, physics.BoneCount(owner));
  for (uint32_t i = 0; i < count; ++i) {
    const AnimRagdollJoint joint = physics.Bone(owner, i).joint;
    if (joint == nullptr) continue;
    const Vector4& saved = state->savedLimits[i];
    if (over) {
      physics.SetLimits(joint, saved);
      continue;
    }
    // The x and z limits move down and y and w move up, so both ranges open outwards by the same
    // amount.
    Vector4 limits = {saved.x - widen, saved.y + widen, saved.z - widen, saved.w + widen};
    if (physics.JointType(joint) == kConeTwistJoint) {
      // Here x is the cosine of an angle, so the blend is done on the angle itself. With a saved
      // angle of 0.8 radians and f = 0.75 the result is 0.2 plus the widening; at f = 0 it is the
      // saved 0.8.
      limits.x = zyn::Cos(SafeAcos(saved.x) * (1.0f - f) + widen);
      limits.y = 0.0f;
    }
    physics.SetLimits(joint, limits);
  }
}

// Takes the joint strengths from a start factor to their full saved values, on a timer separate
// from the limits.
void AnimRagdollNode::BlendStrengths(State* state, Instance* owner, float dt) const {
  if (!(state->strengthTime > 0.0f)) return;
  AnimRagdollServices& physics = Physics();
  state->strengthTime -= dt;
  float s = 1.0f;
  if (state->strengthTime <= 0.0f) {
    state->strengthTime = 0.0f;
  } else {
    // Linear from the start factor to 1. With a start factor of 0.2 and half of the time left, s =
    // -0.8 * 0.5 + 1 = 0.6.
    s = (StrengthStartFactor() - 1.0f) * state->strengthTime / StrengthBlendTime() + 1.0f;
  }
  const uint32_t count = std::min(state->savedCount, physics.BoneCount(owner));
  for (uint32_t i = 0; i < count; ++i) {
    const AnimRagdollJoint joint = physics.Bone(owner, i).joint;
    // The saved value is relative to the joint's base strength, so it is multiplied by that before
    // it is set.
    if (joint != nullptr) physics.SetStrengths(joint, state->savedStrengths[i] * s * physics.BaseStrength(joint));
  }
}

// Marks the skeleton bones that hang below the end bodies, which are those no other body names as
// its parent. No body moves these bones, so Evaluate can take them from the kept pose.
void AnimRagdollNode::BuildDrivenMask(AnimInstanceContext* ctx, State* state) const {
  const Skeleton* skeleton = SkeletonOf(ctx);
  if (skeleton == nullptr) return;
  AnimRagdollServices& physics = Physics();
  const uint32_t bones = skeleton->GetBoneCount();
  FreeArray(&state->drivenMask);
  state->drivenMask = HeapArray<uint8_t>(bones);
  state->maskCount = bones;
  for (uint32_t b = 0; b < bones; ++b) state->drivenMask[b] = 0;
  const uint32_t count = physics.BoneCount(ctx->owner);
  for (uint32_t i = 0; i < count; ++i) {
    bool isParent = false;
    for (uint32_t j = 0; j < count && !isParent; ++j) isParent = physics.Bone(ctx->owner, j).parent == static_cast<int32_t>(i);
    if (isParent) continue;
    const int32_t end = physics.Bone(ctx->owner, i).skeletonBone;
    for (uint32_t b = 0; b < bones; ++b) {
      // The end body's own bone stays unmarked, because its rotation comes from the body.
      if (IsBelow(*skeleton, static_cast<int32_t>(b), end)) state->drivenMask[b] = 1;
    }
  }
  state->maskBuilt = 1;
}

// Decides on the ragdoll for this step in a fixed order: replace, then blend or start, then build
// the mask, then announce. A replaced ragdoll can thus stop and its successor start within one
// call.
void AnimRagdollNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimPipelineNode::Advance(ctx, record);
  State* state = InstanceState(ctx);
  Instance* owner = ctx->owner;
  if (owner == nullptr) return;
  AnimRagdollServices& physics = Physics();
  TypedValue value = TypedValue::Pointer(nullptr);
  if (Inputs()[kDefinitionInput].node != nullptr) EvaluateLinkValue(&value, Inputs()[kDefinitionInput], ctx);
  // An unlinked input or a value that is not a pointer counts as no definition, which leaves a
  // running ragdoll as it is.
  const void* definition = value.kind == TypedValue::kPointer ? value.pointer : nullptr;
  if (definition != nullptr && physics.HasRagdoll(owner)) {
    const int32_t running = physics.RunningDefinition(owner);
    // A running index of -1 matches no definition, so such a ragdoll is replaced too.
    if (running == -1 || running != physics.DefinitionIndex(owner, definition)) ReplaceRagdoll(ctx, state);
  }
  bool started = false;
  const float dt = FrameStep();
  if (physics.HasRagdoll(owner)) {
    BlendLimits(state, owner, dt);
    BlendStrengths(state, owner, dt);
  } else if (definition != nullptr) {
    StartRagdoll(ctx, state, definition, &started);
  }
  if (state->maskBuilt == 0 && physics.HasRagdoll(owner)) BuildDrivenMask(ctx, state);
  // Sent after a successful start, and not on the steps that merely keep the ragdoll running.
  if (started) {
    physics.SendInstanceMessage(owner, kEvActionBecomeRagdoll);
    physics.SetProxyMaskBit(owner, kRagdollProxyMaskBit, true);
  }
}

void AnimRagdollNode::Deactivate(AnimInstanceContext* ctx) {
  // The block may be missing, in which case the physics part is skipped and just the inputs and
  // the block are dealt with.
  State* state = static_cast<State*>(ctx->PeekBlock(blockIndex_));
  Instance* owner = ctx->owner;
  if (state != nullptr && owner != nullptr) {
    AnimRagdollServices& physics = Physics();
    if (StopOnDeactivate()) {
      physics.SendInstanceMessage(owner, kEvActionLeaveRagdoll);
      physics.StopRagdoll(owner);
      physics.SetProxyMaskBit(owner, kRagdollProxyMaskBit, false);
    } else if (physics.HasRagdoll(owner)) {
      // The ragdoll keeps running: its limits and strengths end their blends now.
      const uint32_t count = std::min(state->savedCount, physics.BoneCount(owner));
      // Without a further Advance the joints would stay at half-blended values, so each unfinished
      // blend is completed here at once.
      for (uint32_t i = 0; i < count; ++i) {
        const AnimRagdollJoint joint = physics.Bone(owner, i).joint;
        if (joint == nullptr) continue;
        if (state->limitTime > 0.0f) physics.SetLimits(joint, state->savedLimits[i]);
        if (state->strengthTime > 0.0f) physics.SetStrengths(joint, state->savedStrengths[i] * physics.BaseStrength(joint));
      }
    }
  }
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

// Adds the ragdoll's pose to the output with the record's weight: first a base pose for all bones,
// then the body rotations, then root motion if the object follows its root.
void AnimRagdollNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (record.pose == nullptr || record.pose->Buffer() == nullptr) return;
  State* state = InstanceState(ctx);
  PoseSlot& out = *record.pose;
  const float w = record.weight;
  AnimRagdollServices& physics = Physics();
  Instance* owner = ctx->owner;
  const Skeleton* skeleton = SkeletonOf(ctx);
  if (owner == nullptr || skeleton == nullptr || !physics.HasRagdoll(owner)) {
    // Without a running ragdoll the kept pose is shown. It is left out if its bone count differs
    // from the output's.
    if (state->pose.HoldsPose() && state->pose.BoneCount() == out.BoneCount()) {
      out.Combine(state->pose, nullptr, PoseSlot::kAdd, nullptr, w);
    }
    return;
  }
  // 1. The bodies.
  const uint32_t count = physics.BoneCount(owner);
  // The array grows when needed and is otherwise reused, so most evaluations allocate nothing.
  if (count > state->boneCapacity) {
    FreeArray(&state->bones);
    state->bones = HeapArray<AnimRagdollBone>(count);
    state->boneCapacity = count;
  }
  state->boneCount = count;
  // One snapshot serves the steps below, FollowRoot and the driven node, so they all work from the
  // same body positions.
  for (uint32_t i = 0; i < count; ++i) state->bones[i] = physics.Bone(owner, i);

  // 2. The base pose: the input's below the end bodies when asked, else the rest pose.
  const uint32_t bones = std::min(skeleton->GetBoneCount(), out.BoneCount());
  // The first contributor has to overwrite the buffer, and later ones add to it. With w = 0.5 a
  // pivot of 2 writes 1.0, and another contributor at 0.5 supplies the rest.
  const bool held = out.HoldsPose();
  AnimBoneTransform* d = out.Transforms();
  const bool animated = AnimateBelowEndBodies() && state->pose.BoneCount() >= bones;
  for (uint32_t b = 0; b < bones; ++b) {
    const float* pivot = skeleton->GetBones()[b].pivot;
    if (animated && b < state->maskCount && state->drivenMask[b] != 0) {
      const AnimBoneTransform& s = state->pose.Transforms()[b];
      const Vector4* from[3] = {&s.rotation, &s.translation, &s.scale};
      Vector4* to[3] = {&d[b].rotation, &d[b].translation, &d[b].scale};
      for (int k = 0; k < 3; ++k) {
        const Vector4 v = {from[k]->x * w, from[k]->y * w, from[k]->z * w, from[k]->w * w};
        *to[k] = held ? Vector4{to[k]->x + v.x, to[k]->y + v.y, to[k]->z + v.z, to[k]->w + v.w} : v;
      }
    } else if (held) {
      // The rest pose has no rotation, so nothing is added to it here; the bodies supply theirs in
      // step 3.
      d[b].translation = {d[b].translation.x + w * pivot[0], d[b].translation.y + w * pivot[1],
                          d[b].translation.z + w * pivot[2], d[b].translation.w + w * pivot[3]};
      d[b].scale = {d[b].scale.x + w, d[b].scale.y + w, d[b].scale.z + w, d[b].scale.w + w};
    } else {
      d[b] = {{0, 0, 0, 0}, {w * pivot[0], w * pivot[1], w * pivot[2], w * pivot[3]}, {w, w, w, w}};
    }
  }
  out.SetHoldsPose(true);

  // 3. Each body's rotation relative to its parent body.
  for (uint32_t i = 0; i < count; ++i) {
    const AnimRagdollBone& bone = state->bones[i];
    if (bone.skeletonBone < 0 || static_cast<uint32_t>(bone.skeletonBone) >= bones) continue;
    Quaternion q = bone.orientation;
    // A body without a valid parent keeps its world orientation. For the first body, FollowRoot
    // later takes the heading out of it.
    if (bone.parent >= 0 && static_cast<uint32_t>(bone.parent) < count) {
      q = RagdollProduct(RagdollConjugate(state->bones[bone.parent].orientation), q);
    }
    const Vector4 r = AsRotationVector(q);
    Vector4& rotation = d[bone.skeletonBone].rotation;
    rotation = {rotation.x + w * r.x, rotation.y + w * r.y, rotation.z + w * r.z, rotation.w};
  }
  // FollowRoot reads the first body, so there must be at least one.
  if (count != 0 && physics.FollowsRoot(owner)) FollowRoot(ctx, state, out, w);
}

// Splits the root body's motion in two: heading and ground position become root motion relative to
// the instance, and the remainder goes into the root bone. It then moves the placed bones to where
// physics has their joints. It relies on the base pose and rotations that Evaluate has already
// written.
void AnimRagdollNode::FollowRoot(AnimInstanceContext* ctx, State* state, PoseSlot& out, float w) const {
  AnimRagdollServices& physics = Physics();
  Instance* owner = ctx->owner;
  const Skeleton& skeleton = *SkeletonOf(ctx);
  const AnimRagdollBone& root = state->bones[0];
  // Heading: the root body's forward direction in the horizontal plane.
  Matrix m;
  m.FromQuaternion(root.orientation);
  Vector3 f;
  // Compares how vertical the three axes are. While the third is the most vertical, the second
  // gives the direction. When the body lies down the second may point up or down and has no usable
  // heading, so the third is used, reversed if the second points up.
  if (std::fabs(m.m[2][2]) > std::fabs(m.m[0][2]) && std::fabs(m.m[2][2]) > std::fabs(m.m[1][2])) {
    f = {m.m[1][0], m.m[1][1], m.m[1][2], 0.0f};
  } else {
    const float sign = m.m[1][2] > 0.0f ? -1.0f : 1.0f;
    f = {sign * m.m[2][0], sign * m.m[2][1], sign * m.m[2][2], 0.0f};
  }
  f.z = 0.0f;
  // A direction with no horizontal length cannot be normalised and is left as it is.
  if (f.HasLengthXY()) f.NormalizeXY();
  Matrix heading;
  heading.SetAxes({f.y, -f.x, 0.0f, 0.0f}, f, {0.0f, 0.0f, 1.0f, 0.0f});
  Quaternion h;
  h.FromMatrix(heading);

  const int32_t rootBone = root.skeletonBone;
  const bool rootInPose = rootBone >= 0 && static_cast<uint32_t>(rootBone) < std::min(skeleton.GetBoneCount(), out.BoneCount());
  const float* pivot = rootInPose ? skeleton.GetBones()[rootBone].pivot : nullptr;
  // Below full weight, or without a root bone in the pose, r stays at the instance's position and
  // the translation added below is zero.
  Vector3 r = owner->position;
  if (w == 1.0f && pivot != nullptr) {
    const Vector3 from = root.position;
    // With a pivot height of 1.0 and the root body at height 3.0, the ray ends at 1.85. If it hits
    // nothing, the root is put one pivot below the body, here at height 2.0.
    const Vector3 to = {from.x, from.y, from.z - kGroundRayHeights * pivot[2], 0.0f};
    Vector3 hit;
    r = physics.GroundRay(owner, from, to, &hit)
            ? hit
            : Vector3{from.x - pivot[0], from.y - pivot[1], from.z - pivot[2], 0.0f};
  }
  // The heading already travels in the root rotation, so it is removed from the bone; otherwise
  // the turn would be applied twice.
  if (rootInPose) out.Transforms()[rootBone].rotation = AsRotationVector(RagdollProduct(RagdollConjugate(h), root.orientation));
  const Vector3 d = {r.x - owner->position.x, r.y - owner->position.y, r.z - owner->position.z, 0.0f};
  if ((physics.FirstBodyFlags(owner) & kFirstBodyTeleports) != 0 && d.Length() > kRunawayRootDistance) {
    physics.ApplyExternalForces(owner, {0.0f, 0.0f, -0.1f, 0.0f});
  }
  // Root motion is stored in the instance's own frame, so the world offset and the heading are
  // both turned back by its rotation.
  const Quaternion toLocal = RagdollConjugate(owner->GetRotationQuaternion());
  const Vector3 moved = QuaternionRotate(toLocal, d);
  const Vector4 turned = AsRotationVector(RagdollProduct(toLocal, h));
  PoseBuffer* buffer = out.Buffer();
  buffer->rootTranslation = {buffer->rootTranslation.x + w * moved.x, buffer->rootTranslation.y + w * moved.y,
                             buffer->rootTranslation.z + w * moved.z, buffer->rootTranslation.w};
  buffer->rootRotation = {buffer->rootRotation.x + w * turned.x, buffer->rootRotation.y + w * turned.y,
                          buffer->rootRotation.z + w * turned.z, buffer->rootRotation.w};

  // Each placed bone sits at its body's joint point, seen from its skeleton parent's frame.
  Matrix frame;
  frame.FromQuaternionTranslation(h, r);
  const uint32_t bones = std::min(skeleton.GetBoneCount(), out.BoneCount());
  // Either all bodies are placed or just the first. Each one changes the pose at once, so later
  // chains that pass over an earlier bone use its new translation.
  const uint32_t placed = physics.PlacesAllBones(owner) ? state->boneCount : 1;
  AnimBoneTransform* pose = out.Transforms();
  for (uint32_t i = 0; i < placed; ++i) {
    const AnimRagdollBone& bone = state->bones[i];
    const int32_t b = bone.skeletonBone;
    if (b < 0 || static_cast<uint32_t>(b) >= bones) continue;
    const int32_t parent = skeleton.GetBones()[b].parent;
    if (parent < 0 || static_cast<uint32_t>(parent) >= bones) continue;
    Matrix chain;
    chain.SetIdentity();
    // Stops before bone 0, whose place is taken by the frame made from the heading and the ground
    // position.
    for (int32_t q = parent; q > 0 && static_cast<uint32_t>(q) < bones; q = skeleton.GetBones()[q].parent) {
      Matrix local;
      local.SetIdentity();
      local.FromRotationVector({pose[q].rotation.x, pose[q].rotation.y, pose[q].rotation.z, 0.0f});
      local.SetTranslation({pose[q].translation.x, pose[q].translation.y, pose[q].translation.z, 0.0f});
      MatrixMultiply(&chain, local, chain);  // the chain below q first, then q's own
    }
    Matrix world;
    MatrixMultiply(&world, frame, chain);
    Matrix toParent;
    MatrixOrthoInverse(&toParent, world);
    // The body's position is not its joint point: the local offset, turned into the world, has to
    // be taken off first.
    const Vector3 offset = QuaternionRotate(bone.orientation, bone.localOffset);
    const Vector3 point = {bone.position.x - offset.x, bone.position.y - offset.y, bone.position.z - offset.z, 0.0f};
    const Vector3 seen = TransformPoint(point, toParent);
    const float* pivot = skeleton.GetBones()[b].pivot;
    // Evaluate has already added w times the pivot, so that share is removed and replaced by w
    // times the position from physics. At w = 1 the pivot cancels out.
    pose[b].translation = {pose[b].translation.x - w * pivot[0] + w * seen.x, pose[b].translation.y - w * pivot[1] + w * seen.y,
                        pose[b].translation.z - w * pivot[2] + w * seen.z, pose[b].translation.w};
  }
}

// The base gets a shared empty record and five inputs; the node's own settings live in driven_.
AnimDrivenRagdollNode::AnimDrivenRagdollNode(AnimGraph* graph, const DrivenRagdollNodeData* data)
    : AnimRagdollNode(graph, &kDrivenBaseRecord, 5),
      driven_(data),
      drivenIndex_(graph->ReserveInstanceBlock(sizeof(State), &InitDrivenState, &ReleaseDrivenState,
                                               "DrivenRagdoll")) {}

AnimDrivenRagdollNode::State* AnimDrivenRagdollNode::DrivenState(AnimInstanceContext* ctx) const {
  return AnimBlock<State>(ctx, drivenIndex_);
}

// Input 1, the followed pose, is the one input told of the change.
void AnimDrivenRagdollNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (Inputs()[1].node != nullptr) Inputs()[1].node->OnComponentFlagsChanged(ctx);
}

// Evaluates the followed pose into a buffer of its own at weight 1. The motors need the whole
// pose, whatever weight this node has in the output.
void AnimDrivenRagdollNode::EvaluateFollowed(AnimInstanceContext* ctx, State* state, uint32_t bones) {
  state->followed.EnsureSize(bones, nullptr);
  state->followed.Reset(1.0f);
  if (Inputs()[1].node != nullptr) {
    Inputs()[1].node->Evaluate(ctx, {nullptr, 1.0f, &state->followed, static_cast<uint8_t>(bones), 0});
  }
}

// Runs once per activation, on the first Advance that finds a ragdoll. It saves the motors for
// Deactivate, records the body orientations the fade starts from, and may tie the root body to the
// world with a joint.
void AnimDrivenRagdollNode::StartFollowing(AnimInstanceContext* ctx, State* state) {
  AnimRagdollServices& physics = Physics();
  Instance* owner = ctx->owner;
  const uint32_t count = physics.BoneCount(owner);
  state->fadeTimer = kFollowFadeFrames;
  state->followBlend = 0.0f;
  FreeArray(&state->savedMotors);
  FreeArray(&state->starts);
  state->count = count;
  // The motors must be saved before any Drive call overwrites them.
  state->savedMotors = HeapArray<AnimJointMotors>(count);
  state->starts = HeapArray<Quaternion>(count);
  for (uint32_t i = 0; i < count; ++i) {
    const AnimRagdollBone bone = physics.Bone(owner, i);
    state->savedMotors[i] = bone.joint != nullptr ? physics.GetMotors(bone.joint) : AnimJointMotors{};
    state->starts[i] = bone.orientation;
  }
  const Skeleton* skeleton = SkeletonOf(ctx);
  if (skeleton != nullptr) EvaluateFollowed(ctx, state, skeleton->GetBoneCount());
  if (state->followed.HoldsPose() && count != 0 && driven_->rootJointStrength > 0.0f && state->rootJoint == nullptr) {
    // No joint free: the ragdoll runs without a root joint.
    if (AnimRagdollJoint joint = physics.AllocJoint()) {
      physics.AnchorToWorld(joint, owner, {0.0f, 0.0f, 0.0f, 0.0f});
      const AnimRagdollBone first = physics.Bone(owner, 0);
      const float value = first.joint != nullptr ? physics.GetStrength(first.joint) : 0.0f;
      AnimJointMotors motors = {};
      for (int a = 0; a < 3; ++a) {
        motors.enabled[a] = 1;
        // The floor of 0.01 keeps the root joint from having no strength at all. A first joint of
        // strength 0 with a base strength of 1000 gives 10.
        motors.strength[a] = physics.BaseStrength(joint) * std::max(kSmallestRootStrengthValue, value);
      }
      physics.SetMotors(joint, motors);
      physics.SetBoneJoint(owner, 0, joint);
      state->rootJoint = joint;
      Euler angles;
      angles.FromQuaternion(first.orientation);
      // Evaluate holds the root to this yaw, so the followed pose can set its lean without turning
      // the ragdoll round.
      state->rootYaw = angles.z;
    }
  }
  state->started = 1;
}

void AnimDrivenRagdollNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  // The base may start the ragdoll in this very call, and following can then begin in the same
  // step.
  AnimRagdollNode::Advance(ctx, record);
  State* state = DrivenState(ctx);
  if (Inputs()[2].node != nullptr) state->strengthGain = LinkedFloat(Inputs()[2], ctx);
  if (Inputs()[3].node != nullptr) state->velocityGain = LinkedFloat(Inputs()[3], ctx);
  // The input is in degrees: 10 becomes about 0.175 radians, the unit of the angles in Drive.
  if (Inputs()[4].node != nullptr) state->deadZone = LinkedFloat(Inputs()[4], ctx) * kDrivenRadiansPerDegree;
  // Once following has begun, or while there is no ragdoll, just the fade advances. It starts at 0
  // and reaches 0.25 when a quarter of its time has passed.
  if (state->started != 0 || ctx->owner == nullptr || !Physics().HasRagdoll(ctx->owner)) {
    if (state->fadeTimer > 0.0f) {
      state->fadeTimer -= FrameStep();
      if (state->fadeTimer <= 0.0f) {
        state->fadeTimer = 0.0f;
        state->followBlend = 1.0f;
      } else {
        state->followBlend = 1.0f - state->fadeTimer / kFollowFadeFrames;
      }
    }
    return;
  }
  StartFollowing(ctx, state);
}

// Sets a joint's motors to turn its body back by the given error about a world axis. The velocity
// grows with the error, and k scales the strength. The current motors are read first, so fields
// not set here keep their values.
void AnimDrivenRagdollNode::Drive(const State* state, AnimRagdollJoint joint, const Vector3& axis, float angle,
                                  float k) const {
  AnimRagdollServices& physics = Physics();
  // The dead zone is subtracted as well as tested, so the velocity rises from zero at its edge
  // without a jump. With a zone of 0.1, an error of 0.3 counts as 0.2 and one of 0.05 as nothing.
  if (angle > state->deadZone) {
    angle -= state->deadZone;
  } else if (angle < -state->deadZone) {
    angle += state->deadZone;
  } else {
    angle = 0.0f;
  }
  // The minus sign turns the error into a correction. An angle of 0.2 with a gain of 0.8 gives
  // -0.16.
  const float v = -angle * state->velocityGain;
  const float mass = physics.AxisMass(joint, axis);
  const int32_t type = physics.JointType(joint);
  const float maxVelocity = physics.MaxVelocity(joint);
  // Scaling by the mass about this axis gives heavy and light parts a strength in proportion.
  const float strength = physics.BaseStrength(joint) * k * mass;
  AnimJointMotors motors = physics.GetMotors(joint);
  Quaternion body;
  const bool hasBody = physics.FirstBodyOrientation(joint, &body);
  if (type == kBallJoint && k > 0.0f) {
    // The ball joint's three motors work in the first body's frame, so the world axis is turned
    // into it and each motor takes one component.
    const Vector3 local = hasBody ? QuaternionRotate(RagdollConjugate(body), axis) : axis;
    const float components[3] = {local.x, local.y, local.z};
    for (int a = 0; a < 3; ++a) {
      motors.enabled[a] = 1;
      motors.velocity[a] = maxVelocity * v * components[a];
      motors.strength[a] = strength;
    }
  } else if ((type == kHingeJoint || type == kTwoAxisJoint) && k > 0.0f) {
    Vector3 a0, a1;
    physics.GetAxes(joint, &a0, &a1);
    motors.enabled[0] = 1;
    motors.strength[0] = strength;
    if (type == kHingeJoint) {
      const Vector3 turned = hasBody ? QuaternionRotate(body, a1) : a1;
      // A hinge can turn about one axis alone, so it gets the part of the correction that lies
      // along that axis. An error at right angles to it gives velocity 0.
      motors.velocity[0] = maxVelocity * v * Dot3(axis, turned);
    } else {
      motors.enabled[1] = 1;
      motors.velocity[0] = maxVelocity * v * Dot3(axis, a0);
      motors.velocity[1] = maxVelocity * v * Dot3(axis, a1);
      motors.strength[1] = strength;
    }
  } else {
    // Other joint types, and a k of 0 or less, leave the joint without a motor.
    for (uint8_t& enabled : motors.enabled) enabled = 0;
  }
  physics.SetMotors(joint, motors);
}

// Evaluates the followed pose, lets the base write the ragdoll's pose, then drives each joint
// towards the followed pose. The motors act on the simulation and do not change the pose just
// written.
void AnimDrivenRagdollNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  State* state = DrivenState(ctx);
  const Skeleton* skeleton = SkeletonOf(ctx);
  if (skeleton != nullptr) EvaluateFollowed(ctx, state, skeleton->GetBoneCount());
  AnimRagdollNode::Evaluate(ctx, record);
  AnimRagdollNode::State* base = InstanceState(ctx);
  if (state->followed.HoldsPose()) {
    // The base state takes over the followed pose, so bones below the end bodies follow the input
    // in a later evaluation, as does the output when no ragdoll runs.
    base->pose.Copy(state->followed, nullptr);
    base->pose.SetHoldsPose(true);
  }
  Instance* owner = ctx->owner;
  if (owner == nullptr || skeleton == nullptr || !Physics().HasRagdoll(owner) || !state->followed.HoldsPose()) return;
  const AnimBoneTransform* pose = state->followed.Transforms();
  const uint32_t bones = std::min(skeleton->GetBoneCount(), state->followed.BoneCount());
  const auto parentOf = [skeleton, bones](int32_t b) {
    return b >= 0 && static_cast<uint32_t>(b) < bones ? skeleton->GetBones()[b].parent : -1;
  };
  for (uint32_t i = 0; i < base->boneCount; ++i) {
    const AnimRagdollBone& bone = base->bones[i];
    // Bodies without a parent have no relative rotation to follow; the first body is handled after
    // the loop.
    if (bone.parent < 0 || static_cast<uint32_t>(bone.parent) >= base->boneCount || bone.joint == nullptr) continue;
    const AnimRagdollBone& parent = base->bones[bone.parent];
    const Quaternion current = RagdollProduct(RagdollConjugate(parent.orientation), bone.orientation);
    Quaternion target = {0.0f, 0.0f, 0.0f, 1.0f};
    // Skeleton bones between two bodies have no body of their own, so their rotations are combined
    // into one target. For a body on bone 7 whose parent body is on bone 5, with bone 6 between,
    // the target is rotation 6 times rotation 7.
    for (int32_t b = bone.skeletonBone; b >= 0 && b != parent.skeletonBone && static_cast<uint32_t>(b) < bones;
         b = parentOf(b)) {
      target = RagdollProduct(RagdollRotation(pose[b].rotation), target);
    }
    // During the fade the target moves from the relative rotation the bodies had at the start
    // towards the followed pose, so the motors do not pull at once. The count test keeps bodies
    // without a recorded start out.
    if (state->followBlend < 1.0f && i < state->count) {
      const Quaternion start = RagdollProduct(RagdollConjugate(state->starts[bone.parent]), state->starts[i]);
      Quaternion blended;
      QuaternionSlerp(&blended, start, target, state->followBlend);
      target = blended;
    }
    Vector3 axis;
    float angle = 0.0f;
    ErrorAxisAngle(target, current, parent.orientation, &axis, &angle);
    Drive(state, bone.joint, axis, angle, state->strengthGain);
  }
  // The root joint ties the first body to the world, so its target is built over the whole chain
  // up to the skeleton root.
  if (state->rootJoint != nullptr && base->boneCount != 0) {
    const AnimRagdollBone& first = base->bones[0];
    Quaternion target = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t b = first.skeletonBone; b >= 0 && static_cast<uint32_t>(b) < bones; b = parentOf(b)) {
      target = RagdollProduct(RagdollRotation(pose[b].rotation), target);
    }
    Euler angles;
    angles.FromQuaternion(target);
    // Replacing the yaw leaves just the lean of the followed pose as a target.
    angles.z = state->rootYaw;
    target.FromEuler(angles);
    Vector3 axis;
    float angle = 0.0f;
    // The target is already in world space, hence the identity as toWorld.
    ErrorAxisAngle(target, first.orientation, {0.0f, 0.0f, 0.0f, 1.0f}, &axis, &angle);
    Drive(state, state->rootJoint, axis, angle, driven_->rootJointStrength);
  }
}

// Undoes StartFollowing around the base's own shutdown: root joint first, then the base, then the
// motors.
void AnimDrivenRagdollNode::Deactivate(AnimInstanceContext* ctx) {
  State* state = static_cast<State*>(ctx->PeekBlock(drivenIndex_));
  AnimRagdollServices& physics = Physics();
  Instance* owner = ctx->owner;
  // The root joint goes back to the world whether or not the ragdoll still runs.
  if (state != nullptr && state->rootJoint != nullptr) {
    // The body has to let go of the joint before it is freed, or the ragdoll would keep a handle
    // to a freed joint. This also has to come before the base call, which may stop the ragdoll.
    if (owner != nullptr && physics.HasRagdoll(owner)) physics.SetBoneJoint(owner, 0, nullptr);
    physics.FreeJoint(state->rootJoint);
    state->rootJoint = nullptr;
  }
  AnimRagdollNode::Deactivate(ctx);
  if (state != nullptr && owner != nullptr) {
    // If the ragdoll goes on running, its joints get back the motors they had before following
    // began.
    const uint32_t count = std::min(state->count, physics.BoneCount(owner));
    for (uint32_t i = 0; i < count; ++i) {
      const AnimRagdollJoint joint = physics.Bone(owner, i).joint;
      if (joint != nullptr) physics.SetMotors(joint, state->savedMotors[i]);
    }
  }
  // Released last, because the saved motors are read from this block.
  ctx->ReleaseBlock(drivenIndex_);
}

}  // namespace zyn
