/*
 * Answers value requests by asking the linked input for its position and duration at that moment
 * and scaling them by a hundredth. Both node types go through QueryInput and keep no copy of the
 * times; they differ only in what each pin returns.
 */
#include "engine/anim/nodes/poses/AnimClipQueryNodes.h"

#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

namespace {

constexpr float kReportScale = 0.01f;  // graph time units to reported seconds

template <class Node>
void CreateClipQueryNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                         const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(Node))) Node(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kAnimInfoType(AnimAnimInfoNode::kTypeName, &CreateClipQueryNode<AnimAnimInfoNode>);
const AnimNodeRegistrar kDurationType(AnimDurationNode::kTypeName, &CreateClipQueryNode<AnimDurationNode>);

}  // namespace

void AnimClipQueryNode::QueryInput(AnimInstanceContext* ctx, float* position, float* duration) {
  // Serial -1 matches no update, so a cache keyed by serial, like the Blend node's, is passed by.
  const AnimQueryRecord fresh = {0, 0, -1, 0};
  AnimPipelineNode::GetPlaybackPosition(ctx, fresh, position, duration);
}

TypedValue* AnimAnimInfoNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  float position = 0.0f;
  float duration = 0.0f;
  QueryInput(ctx, &position, &duration);
  // Position 150 in a clip of 400 reports 1.5, 4 and 2.5. A pin beyond these three gives 0.
  const float values[3] = {position * kReportScale, duration * kReportScale, (duration - position) * kReportScale};
  *out = TypedValue::Float(pin < 3 ? values[pin] : 0.0f);
  return out;
}

TypedValue* AnimDurationNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  float position = 0.0f;
  float duration = 0.0f;
  QueryInput(ctx, &position, &duration);
  *out = TypedValue::Float(pin == 1 ? duration / 100.0f : 0.0f);
  return out;
}

}  // namespace zyn
