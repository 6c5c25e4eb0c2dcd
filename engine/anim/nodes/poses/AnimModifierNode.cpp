/*
 * Changes how fast a pose subtree plays, or passes a vector down to it, depending on the record's
 * mode. In the two duration modes, DurationStep works out the target length and speed from the
 * value input and the subtree's natural length, and starting, querying and advancing all derive
 * their times from it. Nothing is cached, so a changed value takes effect at the next call. In the
 * vector mode the time operations go straight to the pose input.
 */
#include "engine/anim/nodes/poses/AnimModifierNode.h"

#include <algorithm>
#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

namespace {

constexpr uint32_t kModifierValueInput = 1;
/// Frames x 30 in mode 0, in graph time.
constexpr float kScaledFramesUnits = 3000.0f;
/// A target duration below this (one frame) keeps the natural speed.
constexpr float kShortestScaledDuration = 100.0f;
constexpr AnimQueryRecord kFreshQuery = {0, 0, -1, 0};

void CreateModifierNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                        const uint32_t* keyField) {
  // Static because the node keeps the pointer. The mode lies above the last valid one, which is
  // what Inert tests.
  static const ModifierData kInert = {0xFFFFFFFFu, 0, 0, 1.0f};  // no record: a node that does nothing
  const auto* data = static_cast<const ModifierData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimModifierNode))) AnimModifierNode(graph, data != nullptr ? data : &kInert);
  AddNodeLinks(memory, links, node);
}

const char* CheckModifierData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(ModifierData)) ? nullptr
                                                        : "a Modifier node's record lies outside the object data";
}

const AnimNodeRegistrar kModifierType(AnimModifierNode::kTypeName, &CreateModifierNode, &CheckModifierData);

}  // namespace

AnimModifierNode::AnimModifierNode(AnimGraph* graph, const ModifierData* data)
    : AnimPoseInputNode(graph, data->mode <= ModifierData::kVectorPassThrough ? 2 : 0), data_(data) {}

bool AnimModifierNode::ScalesDuration() const {
  return data_->mode == ModifierData::kFramesScaled || data_->mode == ModifierData::kFrames;
}

// Asks the pose input with a fixed query instead of a caller's, so Start and Advance, which have
// no query record, get their speed the same way as the queries do.
AnimModifierNode::Step AnimModifierNode::DurationStep(AnimInstanceContext* ctx) const {
  Step step = {0.0f, 0.0f, 0.0f, 1.0f};
  if (IAnimGraphNode* pose = PoseInput()) pose->GetPlaybackPosition(ctx, kFreshQuery, &step.position, &step.natural);
  const float v = InputFloat(ctx, kModifierValueInput);
  const float d = step.natural;
  float e = v * (data_->mode == ModifierData::kFramesScaled ? kScaledFramesUnits : kAnimGraphUnitsPerFrame);
  if (data_->rule == ModifierData::kSpeed) {
    step.speed = v;
    // A speed of 2 on a natural length of 4000 reports 2000. At 0 or below the natural length is
    // reported, which also avoids the division.
    e = v > 0.0f ? d / v : d;
  } else {
    if (data_->rule == ModifierData::kAtLeastNatural) e = std::max(e, d);
    if (data_->rule == ModifierData::kAtMostNatural) e = std::min(e, d);
    // In kFramesScaled mode a value of 2 asks for 6000, so a natural length of 3000 plays at 0.5.
    // Under kAtLeastNatural a natural 9000 would win over the 6000 and play at 1.
    step.speed = e >= kShortestScaledDuration ? d / e : 1.0f;
  }
  step.duration = e;
  // Applied after the duration is stored: the factor changes the playback rate but not the
  // reported length.
  step.speed *= data_->rateFactor;
  return step;
}

void AnimModifierNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  if (!ScalesDuration()) {
    if (!Inert()) AnimPoseInputNode::Start(ctx, record, startTime);
    return;
  }
  const Step step = DurationStep(ctx);
  // Where the start lies as a fraction of the scaled duration; none without a duration.
  const float span = step.speed > 0.0f ? step.speed * step.duration : step.duration;
  const float fraction = span != 0.0f ? startTime / span : 0.0f;
  // With natural length 3000, duration 6000 and speed 0.5, the span is 3000, so a start of 600
  // gives 0.2 and reaches the input as 600. A rate factor other than 1 shifts that result.
  AnimPoseInputNode::Start(ctx, record, fraction * step.natural);
}

float AnimModifierNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  if (Inert()) return kAnimTimeUnlimited;
  if (!ScalesDuration()) return AnimPoseInputNode::GetTimeRemaining(ctx, record);
  const float speed = DurationStep(ctx).speed;
  // 3000 left at speed 0.5 lasts 6000. At a speed of 0 or below the end is not reached by playing
  // forward, hence unlimited.
  return speed > 0.0f ? AnimPoseInputNode::GetTimeRemaining(ctx, record) / speed : kAnimTimeUnlimited;
}

void AnimModifierNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                           float* length) {
  if (Inert()) {
    *position = *length = kAnimTimeUnlimited;
    return;
  }
  if (!ScalesDuration()) return AnimPoseInputNode::GetPlaybackPosition(ctx, record, position, length);
  const Step step = DurationStep(ctx);
  *position = step.natural != 0.0f ? step.duration * step.position / step.natural : 0.0f;
  *length = step.duration != 0.0f ? step.duration : kAnimTimeUnlimited;
}

void AnimModifierNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  if (Inert()) return;
  AnimAdvanceRecord copy = record;
  IAnimGraphNode* value = InputNode(kModifierValueInput);
  if (ScalesDuration()) {
    // The speed is taken before either input moves, so it rests on the value as it stood before
    // this advance. The value input then runs on the scaled step too.
    copy.step *= DurationStep(ctx).speed;
    if (IAnimGraphNode* pose = PoseInput()) pose->Advance(ctx, copy);
    if (value != nullptr) value->Advance(ctx, copy);
    return;
  }
  // Here the value goes first, so the vector handed down is the one from this advance.
  if (value != nullptr) value->Advance(ctx, copy);
  if (data_->rule == 0) {
    const Vector4 v = InputVector(ctx, kModifierValueInput);
    copy.vector[0] = v.x;
    copy.vector[1] = v.y;
    copy.vector[2] = v.z;
    copy.vector[3] = v.w;
  }
  if (IAnimGraphNode* pose = PoseInput()) pose->Advance(ctx, copy);
}

void AnimModifierNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (!Inert()) AnimPoseInputNode::OnComponentFlagsChanged(ctx);
}

void AnimModifierNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (!Inert() && record.weight >= kAnimMinWeight) AnimPoseInputNode::Evaluate(ctx, record);
}

}  // namespace zyn
