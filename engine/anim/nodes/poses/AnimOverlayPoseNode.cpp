/*
 * Combines an overlay pose with a base pose on a chosen bone set and adds the result to the
 * caller's slot at the caller's weight. IsActive decides at each call whether the overlay takes
 * part; while it does not, advancing, time queries and evaluation fall back to the base input.
 * Evaluate picks the cheapest route that keeps the weights right: adding both inputs straight into
 * the slot, combining in the slot, or building the result in a temporary pose first. The stack
 * buffers limit the overlay to skeletons of at most kMaxAnimatedBones bones.
 */
#include "engine/anim/nodes/poses/AnimOverlayPoseNode.h"

#include <algorithm>
#include <new>
#include <optional>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {

enum OverlayInput : uint32_t { kBase = 0, kOverlay = 1, kBoneSet = 2, kOverlayWeight = 3, kOverlayInputs = 4 };

void CreateOverlayPoseNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                           const uint32_t* keyField) {
  static const OverlayPoseData kPlain = {};
  const auto* data = static_cast<const OverlayPoseData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimOverlayPoseNode)))
      AnimOverlayPoseNode(graph, data != nullptr ? data : &kPlain);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kOverlayPoseType(AnimOverlayPoseNode::kTypeName, &CreateOverlayPoseNode,
                                         &CheckOverlayPoseData);

bool Known(float duration) { return duration > 0.0f && duration < kAnimTimeUnlimited; }

/// A pose slot in the node's stack frame (at most kMaxAnimatedBones bones).
struct StackPose {
  // The slot works in this struct's own memory, so an instance has to be built where it will be
  // used and not moved afterwards.
  explicit StackPose(uint32_t bones) {
    slot.PlaceExternal(bones, memory);
    slot.Reset(1.0f);
  }
  PoseSlot slot;
  alignas(16) uint8_t memory[PoseSlot::ExternalSize(kMaxAnimatedBones)];
};

}  // namespace

const char* CheckOverlayPoseData(const void* parameters, const AnimDataExtent& extent) {
  const auto* data = static_cast<const OverlayPoseData*>(parameters);
  if (!extent.Holds(data, sizeof(OverlayPoseData))) return "an OverlayPose node's record lies outside the object data";
  if (data->blendMode > PoseSlot::kAddRelativeToRest) return "an OverlayPose node's blend mode is not 0-3";
  // The ids are checked only when IsActive would read them; with the switch or the count at 0 the
  // pointer is never followed.
  if (data->bypass != 0 && data->bypassCount != 0 && !extent.Holds(data->conditions.Get(), data->bypassCount, 1)) {
    return "an OverlayPose node's condition ids lie outside the object data";
  }
  return nullptr;
}

// One listed condition that holds is enough to turn the overlay off. Without a component nothing
// can be tested and the overlay stays on.
bool AnimOverlayPoseNode::IsActive(AnimInstanceContext* ctx) const {
  if (data_->bypass == 0 || ctx->component == nullptr) return true;
  const int8_t* ids = data_->conditions.Get();
  for (uint32_t i = 0; i < data_->bypassCount; ++i) {
    if (ctx->component->TestCondition(ids[i])) return false;
  }
  return true;
}

void AnimOverlayPoseNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  if (IsActive(ctx)) return AnimPipelineNode::Advance(ctx, record);
  // While bypassed, the overlay and the value inputs stand still and resume from where they were.
  if (IAnimGraphNode* base = PoseInput()) base->Advance(ctx, record);
}

void AnimOverlayPoseNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (IsActive(ctx)) return AnimPipelineNode::OnComponentFlagsChanged(ctx);
  AnimPoseInputNode::OnComponentFlagsChanged(ctx);
}

float AnimOverlayPoseNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  const float base = AnimPoseInputNode::GetTimeRemaining(ctx, record);
  IAnimGraphNode* overlay = InputNode(kOverlay);
  if (overlay == nullptr || !IsActive(ctx)) return base;
  const float remaining = overlay->GetTimeRemaining(ctx, record);
  if (record.synchronised != 0) {
    float basePosition = 0.0f, baseDuration = 0.0f, overlayPosition = 0.0f, overlayDuration = 0.0f;
    AnimPoseInputNode::GetPlaybackPosition(ctx, record, &basePosition, &baseDuration);
    overlay->GetPlaybackPosition(ctx, record, &overlayPosition, &overlayDuration);
    // Converts the overlay's remaining share into base time: 500 left of 2000 on a base of 4000
    // gives 1000. Known keeps out zero lengths, which would divide by zero, and unlimited ones.
    if (Known(baseDuration) && Known(overlayDuration)) return remaining / overlayDuration * baseDuration;
  }
  return std::min(base, remaining);
}

uint8_t AnimOverlayPoseNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument,
                                           void* payload) {
  uint8_t handled = 0;
  // No early exit and no IsActive test: an overlay that is switched off is still offered the
  // request.
  for (uint32_t i = 0; i < kOverlayInputs; ++i) {
    IAnimGraphNode* input = InputNode(i);
    if (input != nullptr && input->HandleRequest(ctx, request, argument, payload) != 0) ++handled;
  }
  return handled;
}

void AnimOverlayPoseNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  const float w = record.weight;
  if (w < kAnimMinWeight) return;
  const float a = InputFloat(ctx, kOverlayWeight);
  IAnimGraphNode* base = PoseInput();
  IAnimGraphNode* overlay = InputNode(kOverlay);
  // In each of these cases the overlay would add nothing or could not be combined, so the base
  // alone goes to the slot. The bone limit protects the fixed-size stack buffers below.
  if (a * w < kAnimMinWeight || overlay == nullptr || !IsActive(ctx) || record.pose == nullptr ||
      record.pose->Buffer() == nullptr || record.pose->BoneCount() > kMaxAnimatedBones) {
    return AnimPoseInputNode::Evaluate(ctx, record);
  }
  const uint8_t number = InputValue(ctx, kBoneSet).byte;
  const BoneWeightRange* set = ctx->component != nullptr ? ctx->component->GetBoneRanges(number) : kDefaultBoneRanges;
  const uint32_t mode = data_->blendMode;
  // Two additions over the same bone set need no buffer: the base goes in at w and the overlay at
  // w * a, for example 0.5 and 0.2 when a is 0.4. The sets are compared by address.
  if (mode == PoseSlot::kAdd && set == record.ranges) {
    if (base != nullptr) base->Evaluate(ctx, record);
    AnimEvaluateRecord added = record;
    added.weight = w * a;
    overlay->Evaluate(ctx, added);
    return;
  }
  // The rest pose of an add relative to rest needs the skeleton, and a skeleton no longer
  // than the buffers (the combine walks the skeleton's bones).
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  const uint32_t bones = record.pose->BoneCount();
  if (skeleton != nullptr && skeleton->GetBoneCount() > bones) skeleton = nullptr;

  // Combining in the caller's slot would also affect what other branches left there, so it must be
  // empty. A blend further needs full weight, since its result has to be finished before it is
  // scaled by w.
  const bool direct = !record.pose->HoldsPose() && (w == 1.0f || mode != PoseSlot::kBlend);
  StackPose overlayPose(bones);
  std::optional<StackPose> temporary;
  if (!direct) temporary.emplace(bones);
  PoseSlot& target = direct ? *record.pose : temporary->slot;
  AnimEvaluateRecord baseRecord = record;
  baseRecord.pose = &target;
  // The temporary pose is built at full weight because w is applied once, when it is added to the
  // caller's slot. Passing w here as well would count it twice.
  if (!direct) baseRecord.weight = 1.0f;
  if (base != nullptr) base->Evaluate(ctx, baseRecord);

  AnimEvaluateRecord overlayRecord = record;
  overlayRecord.pose = &overlayPose.slot;
  overlayRecord.ranges = set;
  overlayRecord.weight = 1.0f;
  // The fill bit follows this node's mode and overrides the caller's: set for a blend, cleared for
  // the other modes.
  overlayRecord.flags = static_cast<uint8_t>((record.flags & ~AnimEvaluateRecord::kFillUnanimated) |
                                             (mode == PoseSlot::kBlend ? AnimEvaluateRecord::kFillUnanimated : 0));
  overlay->Evaluate(ctx, overlayRecord);

  if (direct) {
    // The base was already evaluated at w, so the overlay's share carries w too.
    target.Combine(overlayPose.slot, skeleton, mode, set, a * w);
  } else {
    target.Combine(overlayPose.slot, skeleton, mode, set, a);
    record.pose->Combine(target, nullptr, PoseSlot::kAdd, record.ranges, w);
  }
}

}  // namespace zyn
