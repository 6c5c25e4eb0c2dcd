/*
 * Draws one number when the node is activated, keeps it in a per-instance block and answers that
 * same number on output 0 until the next activation. Activation brings the base class up first,
 * then reads the three inputs and draws. Advancing refreshes only a clock stamp and leaves the
 * number alone, and deactivation gives the block back.
 */
#include "engine/anim/nodes/values/RandomValueNode.h"

#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/values/AnimGameClock.h"
#include "engine/core/math/Truncate.h"
#include "engine/core/random/Random.h"

namespace zyn {

namespace {

constexpr uint32_t kMinimumInput = 0;
constexpr uint32_t kMaximumInput = 1;
constexpr uint32_t kWholeInput = 2;
constexpr float kLeastWeight = 0.00001f;

void CreateRandomValueNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                           const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(RandomValueNode))) RandomValueNode(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kRandomValueType(RandomValueNode::kTypeName, &CreateRandomValueNode);

}  // namespace

RandomValueNode::RandomValueNode(AnimGraph* graph)
    : AnimValueNode(graph, 1, 3), blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, kTypeName)) {}

float RandomValueNode::Draw(float minimum, float maximum, bool whole) {
  if (!whole) return GlobalRandom().NextFloatInRange(minimum, maximum);
  const int64_t lo = TruncateSaturated(minimum);
  // The count includes both ends and is taken in 64 bits so that a wide range cannot overflow.
  // Ends of 1.9 and 4.2 truncate to 1 and 4, so the count is 4 and the draw gives 1, 2, 3 or 4.
  const int64_t count = static_cast<int64_t>(TruncateSaturated(maximum)) - lo + 1;
  // Reversed ends stop here: 5 and 4 give a count of 0, which would divide by zero below, and 5
  // and 3 give -1, which would turn into a huge unsigned divisor.
  if (count < 1) return static_cast<float>(lo);
  return static_cast<float>(lo + static_cast<int64_t>(GlobalRandom().Next() % static_cast<uint64_t>(count)));
}

void RandomValueNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  state->lastClock = GetAnimGameClock().Milliseconds();
  state->value = Draw(InputFloat(ctx, kMinimumInput), InputFloat(ctx, kMaximumInput), InputValue(ctx, kWholeInput).ToBool());
}

void RandomValueNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  // The drawn number goes with the block, so nothing may evaluate this instance's node between
  // here and the next activation.
  ctx->ReleaseBlock(blockIndex_);
}

void RandomValueNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimPipelineNode::Advance(ctx, record);
  if (record.weight >= kLeastWeight) AnimBlock<State>(ctx, blockIndex_)->lastClock = GetAnimGameClock().Milliseconds();
}

TypedValue* RandomValueNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  return AnswerFloat(out, pin == 0 ? AnimBlock<State>(ctx, blockIndex_)->value : 0.0f);
}

}  // namespace zyn
