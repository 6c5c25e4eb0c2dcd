/*
 * Turns the playback position and duration of a node's single input into float values. Both node
 * types share a base whose block remembers whether the node is activated and which advance it
 * passed on last, so repeated calls reach the input once. Evaluating a pin uses none of that: it
 * queries the input each time.
 */
#include "engine/anim/nodes/AnimClipQueryNodes.h"

#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

namespace {

constexpr float kReportScale = 0.01f;  // graph time units to reported seconds
constexpr uint32_t kNoSerial = 0xFFFFFFFFu;

struct ClipQueryBlock {
  uint32_t lastAdvanceSerial;
  uint8_t activated;
};

void InitClipQueryBlock(void* memory) {
  auto* block = static_cast<ClipQueryBlock*>(memory);
  // Zero could be a real serial, so the block starts with a marker to let the first advance
  // through.
  block->lastAdvanceSerial = kNoSerial;
  block->activated = 0;
}

template <class Node>
void CreateClipQueryNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                         const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(Node))) Node(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kAnimInfoType(AnimAnimInfoNode::kTypeName, &CreateClipQueryNode<AnimAnimInfoNode>);
const AnimNodeRegistrar kDurationType(AnimDurationNode::kTypeName, &CreateClipQueryNode<AnimDurationNode>);

}  // namespace

AnimClipQueryNode::AnimClipQueryNode(AnimGraph* graph, uint32_t outputCount, const char* blockName)
    : AnimPipelineNode(graph, outputCount, 1, 0),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(ClipQueryBlock), &InitClipQueryBlock, nullptr, blockName)) {}

void AnimClipQueryNode::Activate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<ClipQueryBlock>(ctx, blockIndex_);
  if (block->activated != 0) return;
  block->activated = 1;
  AnimPipelineNode::Activate(ctx);
}

void AnimClipQueryNode::Deactivate(AnimInstanceContext* ctx) {
  auto* block = static_cast<ClipQueryBlock*>(ctx->PeekBlock(blockIndex_));
  // No block means there is nothing to undo.
  if (block == nullptr) return;
  // The base is deactivated only if Activate ran on this block; the block goes either way.
  if (block->activated != 0) AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimClipQueryNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  auto* block = AnimBlock<ClipQueryBlock>(ctx, blockIndex_);
  if (block->lastAdvanceSerial == record.updateSerial) return;
  block->lastAdvanceSerial = record.updateSerial;
  AnimPipelineNode::Advance(ctx, record);
}

void AnimClipQueryNode::QueryInput(AnimInstanceContext* ctx, float* position, float* duration) {
  // The -1 keeps a blend input from answering out of its cache.
  const AnimQueryRecord fresh = {0, 0, -1, 0};
  AnimPipelineNode::GetPlaybackPosition(ctx, fresh, position, duration);
}

TypedValue* AnimAnimInfoNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  float position = 0.0f;
  float duration = 0.0f;
  QueryInput(ctx, &position, &duration);
  // Position 30 and duration 120 give 0.3, 1.2 and 0.9; a pin past 2 gives 0.
  const float values[3] = {position * kReportScale, duration * kReportScale, (duration - position) * kReportScale};
  *out = TypedValue::Float(pin < 3 ? values[pin] : 0.0f);
  return out;
}

// A duration of 250 reads as 2.5 on pin 1.
TypedValue* AnimDurationNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  float position = 0.0f;
  float duration = 0.0f;
  QueryInput(ctx, &position, &duration);
  *out = TypedValue::Float(pin == 1 ? duration / 100.0f : 0.0f);
  return out;
}

}  // namespace zyn
