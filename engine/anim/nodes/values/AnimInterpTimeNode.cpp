/*
 * Answers a value query with the duration on top of the component's transition-time stack. An
 * evaluation that finds a duration stores it in the instance's block, and one that finds none
 * answers from that block, so the node needs no notice that a blend has ended.
 */
#include "engine/anim/nodes/values/AnimInterpTimeNode.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/states/AnimTransitionTimeStack.h"

namespace zyn {

namespace {

/// The last blend duration seen by one instance.
struct InterpTimeBlock {
  float value;
};

void CreateInterpTimeNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                          const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(AnimInterpTimeNode))) AnimInterpTimeNode(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kInterpTimeType(AnimInterpTimeNode::kTypeName, &CreateInterpTimeNode);

}  // namespace

AnimInterpTimeNode::AnimInterpTimeNode(AnimGraph* graph)
    : AnimPipelineNode(graph, 1, 0, 0),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(InterpTimeBlock), nullptr, nullptr, kTypeName)) {}

TypedValue* AnimInterpTimeNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) {
    *out = TypedValue::Float(0.0f);
    return out;
  }
  auto* block = AnimBlock<InterpTimeBlock>(ctx, blockIndex_);
  AnimTransitionTimeStack* stack = ctx->component != nullptr ? ctx->component->TransitionTimes() : nullptr;
  float duration = 0.0f;
  // Without a component, a stack or a top entry the block is left alone: after a blend of 12
  // frames the answer stays 12.
  if (stack != nullptr && stack->Top(&duration)) block->value = duration;
  *out = TypedValue::Float(block->value);
  return out;
}

}  // namespace zyn
