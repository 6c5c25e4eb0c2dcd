/*
 * Bends a pose's root motion so that the instance ends at a target placement while its animation
 * still plays. Advance captures the start placement and runs the clock. Evaluate then turns
 * elapsed time into a fraction and has Align rewrite the root translation and rotation of the
 * input's pose. Both share one state block per instance, whose captured, counted and done flags
 * decide whether a warp runs and whether the component still has to be told that it ended. An
 * Advance must come before the first warped Evaluate, since without a capture the pose passes
 * through unwarped.
 */
#include "engine/anim/nodes/bones/AnimTargetNode.h"

#include <algorithm>
#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimWorkPose.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// Input pins in the order the graph links them. kTargetInputs must stay last, because it is the
// pin count given to the base constructor.
enum TargetInput : uint32_t {
  kPose = 0,
  kTargetPosition = 1,
  kTargetRotation = 2,
  kPositionOffset = 3,
  kRotationOffset = 4,
  kDuration = 5,
  kDisable = 6,
  kReset = 7,
  kKeepTranslating = 8,
  kKeepRotating = 9,
  kTargetInputs = 10,
};

void CreateAnimTargetNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                          const uint32_t* keyField) {
  // Static because the node keeps the pointer for its whole life. Its zeros leave followCarrier
  // off.
  static const AnimTargetData kStill = {0};
  const auto* data = static_cast<const AnimTargetData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimTargetNode))) AnimTargetNode(graph, data != nullptr ? data : &kStill);
  AddNodeLinks(memory, links, node);
}

// Null accepts the record; otherwise the returned text is the error.
const char* CheckAnimTargetData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(AnimTargetData), 1) ? nullptr
                                                              : "an AnimTarget node's record lies outside the object data";
}

const AnimNodeRegistrar kAnimTargetType(AnimTargetNode::kTypeName, &CreateAnimTargetNode, &CheckAnimTargetData);

Quaternion TargetUnit() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }

Quaternion TargetQuaternion(const Vector4& v) { return Quaternion{v.x, v.y, v.z, v.w}; }

Quaternion TargetProduct(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

// The inverse rotation, as long as q has unit length.
Quaternion TargetConjugate(const Quaternion& q) {
  Quaternion out;
  QuaternionConjugate(&out, q);
  return out;
}

Quaternion TargetSlerp(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion out;
  QuaternionSlerp(&out, a, b, t);
  return out;
}

Quaternion TargetFromRotationVector(const Vector4& r) {
  Quaternion q;
  q.FromRotationVector({r.x, r.y, r.z, 0.0f});
  return q;
}

// Not clamped, so callers keep t within 0 to 1; w is always written as 0.
Vector4 TargetLerp(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 0.0f};
}

Vector4 TargetRotated(const Quaternion& q, const Vector4& v) {
  const Vector3 r = QuaternionRotate(q, {v.x, v.y, v.z, 0.0f});
  return {r.x, r.y, r.z, 0.0f};
}

}  // namespace

// The node itself holds only the shared record and a block index; everything that changes per
// instance belongs in State.
AnimTargetNode::AnimTargetNode(AnimGraph* graph, const AnimTargetData* data)
    : AnimValueNode(graph, 1, kTargetInputs),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, kTypeName)) {}

// The two positions are not reset here: nothing reads them until a capture has written them.
void AnimTargetNode::Activate(AnimInstanceContext* ctx) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  AnimPipelineNode::Activate(ctx);
  state->captured = state->counted = state->done = 0;
  state->elapsed = 0.0f;
  state->startRotation = state->rotation = TargetUnit();
}

// Balances the BeginAlignment made at capture. It does not change the flags itself, so a caller
// that keeps the state must set done or clear counted afterwards, or the next call would end the
// same alignment twice.
void AnimTargetNode::EndAlignment(AnimInstanceContext* ctx, State* state) const {
  if (state->counted != 0 && state->done == 0 && ctx->component != nullptr) ctx->component->EndAlignment();
}

void AnimTargetNode::Deactivate(AnimInstanceContext* ctx) {
  // Must run before the block is released, because it reads the flags. Peeking allows for an
  // instance that has no block.
  if (auto* state = static_cast<State*>(ctx->PeekBlock(blockIndex_))) EndAlignment(ctx, state);
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimTargetNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (IsLinked(kPose)) Inputs()[kPose].node->OnComponentFlagsChanged(ctx);
}

void AnimTargetNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimAdvanceRecord whole = record;
  // The inputs advance at full weight however faintly this node is blended in.
  whole.weight = 1.0f;
  AnimPipelineNode::Advance(ctx, whole);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  if (InputTrue(ctx, kReset)) {
    EndAlignment(ctx, state);
    state->captured = state->done = state->counted = 0;
    state->elapsed = 0.0f;
    return;  // held true, it never captures
  }
  // Disabling pauses the clock but keeps the capture and the running alignment, so the warp later
  // resumes from the same start.
  if (state->done != 0 || InputTrue(ctx, kDisable)) return;
  if (state->captured == 0) {
    const Instance* owner = ctx->owner;
    const Vector3 p = owner != nullptr ? owner->position : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    state->startPosition = state->position = {p.x, p.y, p.z, 0.0f};
    state->startRotation = state->rotation = owner != nullptr ? owner->GetRotationQuaternion() : TargetUnit();
    state->captured = 1;
    state->counted = 1;
    if (ctx->component != nullptr) ctx->component->BeginAlignment();
  }
  // The capturing step counts too: with a duration of 10 units and steps of 1, the first
  // evaluation already has t = 0.1.
  state->elapsed += record.step;
}

void AnimTargetNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (record.weight < kAnimMinWeight) return;
  // Without a pose buffer there is no root motion to warp, so the input gets the record unchanged.
  if (record.pose == nullptr || record.pose->Buffer() == nullptr) {
    if (IsLinked(kPose)) Inputs()[kPose].node->Evaluate(ctx, record);
    return;
  }
  AnimWorkPose work(record, record.pose->HoldsPose() || record.weight != 1.0f);
  if (IsLinked(kPose)) Inputs()[kPose].node->Evaluate(ctx, work.Record());
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // Read before done is set below, so the evaluation that completes the warp still applies it at t
  // = 1. Later ones warp only what a keep input holds.
  const bool translate = state->done == 0 || InputTrue(ctx, kKeepTranslating);
  const bool rotate = state->done == 0 || InputTrue(ctx, kKeepRotating);
  // Nothing captured yet (no advance since activation or a reset): nothing to align from.
  const bool skip = (!translate && !rotate) || state->captured == 0 || InputTrue(ctx, kDisable) ||
                    (record.flags & AnimEvaluateRecord::kSkipAlignment) != 0;
  if (!skip) {
    // Converts frames to graph time, the unit of elapsed.
    const float duration = InputFloat(ctx, kDuration) * kAnimGraphUnitsPerFrame;
    // A duration of 0 (or less) is over at once: t = 1.
    const float t = duration > 0.0f ? std::clamp(state->elapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (duration <= state->elapsed) {
      // Has to precede setting done, since EndAlignment does nothing once done is set. With a keep
      // input held, this branch is entered again harmlessly for that reason.
      EndAlignment(ctx, state);
      state->done = 1;
    }
    Align(ctx, state, work.Pose().Buffer(), t, translate, rotate);
  }
  work.AddInto(record);
}

// Each call adds the pose's motion to the state, so a second call within one step would count that
// motion twice.
void AnimTargetNode::Align(AnimInstanceContext* ctx, State* state, PoseBuffer* pose, float t, bool translate,
                           bool rotate) const {
  const Instance* owner = ctx->owner;
  const Vector3 p3 = owner != nullptr ? owner->position : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  const Vector4 position = {p3.x, p3.y, p3.z, 0.0f};
  const Quaternion rotation = owner != nullptr ? owner->GetRotationQuaternion() : TargetUnit();
  const AnimNetworkRoot network = ctx->component != nullptr ? ctx->component->GetNetworkRoot()
                                                            : AnimNetworkRoot{false, false};

  // The motion the animation alone makes, accumulated from the capture.
  const Quaternion motionRotation = TargetFromRotationVector(pose->rootRotation);
  // Root translation is local to the orientation before this step, so it is rotated before the
  // step's own rotation is multiplied in.
  const Vector4 moved = TargetRotated(state->rotation, pose->rootTranslation);
  state->position = {state->position.x + moved.x, state->position.y + moved.y, state->position.z + moved.z, 0.0f};
  state->rotation = TargetProduct(state->rotation, motionRotation);
  if (data_->followCarrier != 0 && ctx->component != nullptr) {
    const AnimCarrierMotion carrier = ctx->component->GetCarrierMotion();
    state->position.x += carrier.velocity.x * carrier.frameTime;
    state->position.y += carrier.velocity.y * carrier.frameTime;
    state->position.z += carrier.velocity.z * carrier.frameTime;
    Vector3 spin = QuaternionToRotationVector(carrier.rotation);
    spin.MulAssign(carrier.frameTime);
    state->rotation = TargetProduct(state->rotation, TargetFromRotationVector({spin.x, spin.y, spin.z, 0.0f}));
  }

  const Vector4 positionOffset = IsLinked(kPositionOffset) ? InputVector(ctx, kPositionOffset)
                                                           : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  const Quaternion rotationOffset =
      IsLinked(kRotationOffset) ? TargetQuaternion(InputValue(ctx, kRotationOffset).ToQuaternion()) : TargetUnit();
  Quaternion reached = TargetProduct(rotation, motionRotation);
  if (rotate && IsLinked(kTargetRotation)) {
    const Quaternion target = TargetQuaternion(InputValue(ctx, kTargetRotation).ToQuaternion());
    // With a network rotation, held cancels the target in the next line and the goal becomes the
    // instance's current rotation.
    const Quaternion held = network.rotation ? target : TargetProduct(reached, rotationOffset);
    const Quaternion goal = TargetProduct(TargetProduct(rotation, TargetConjugate(held)), target);
    // Blending twice by t starts on the pure animation and ends on the goal. In one dimension,
    // with start 0, animation at 4, goal 10 and t = 0.5, the inner blend gives 5 and the result is
    // 4.5; at t = 1 it is 10.
    const Quaternion next = TargetSlerp(state->rotation, TargetSlerp(state->startRotation, goal, t), t);
    // Root motion is relative to the instance, so the world result is expressed from its current
    // rotation.
    const Vector3 r = QuaternionToRotationVector(TargetProduct(TargetConjugate(rotation), next));
    pose->rootRotation = {r.x, r.y, r.z, 0.0f};
    // The position offset below must turn with the warped orientation, not with the animation's
    // own.
    reached = next;
  }
  if (translate && IsLinked(kTargetPosition)) {
    const Vector4 target = InputVector(ctx, kTargetPosition);
    const Vector4 offset = TargetRotated(reached, positionOffset);
    // The offset point, not the instance's origin, lands on the target: target x 10 with a rotated
    // offset of 2 gives a goal of 8. A network position makes the current position the goal
    // instead.
    const Vector4 goal =
        network.position ? position : Vector4{target.x - offset.x, target.y - offset.y, target.z - offset.z, 0.0f};
    const Vector4 next = TargetLerp(state->position, TargetLerp(state->startPosition, goal, t), t);
    pose->rootTranslation =
        TargetRotated(TargetConjugate(rotation), {next.x - position.x, next.y - position.y, next.z - position.z, 0.0f});
  }
}

}  // namespace zyn
