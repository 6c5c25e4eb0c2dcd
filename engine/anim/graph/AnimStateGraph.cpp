/*
 * Passes each playback operation on to one current node, the one in the output link of the
 * instance's block. Activate points that link at the initial node, and writing through the pointer
 * from GetInputLink selects another. The names and default values belong to the shared node, and
 * the symbol references taken in SetNames are given back in the destructor.
 */
#include "engine/anim/graph/AnimStateGraph.h"

#include "engine/anim/graph/AnimGraph.h"
#include "engine/core/symbols/SymbolManager.h"

namespace zyn {

AnimStateGraph::AnimStateGraph(AnimGraph* graph, const AnimStateGraphData* data)
    : IAnimGraphNode(graph),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(Block), nullptr, nullptr, "StateGraph")) {
  // Puts the node on the graph's destroy list, so that its destructor runs and releases the names.
  graph->ListForDestruction(this);
}

AnimStateGraph::~AnimStateGraph() {
  for (uint32_t i = 0; i < outputCount_ + inputCount_; ++i) GetSymbolManager().Release(names_[i]);
}

// Keeps the pointers and copies nothing, so both arrays must outlive the node; the destructor
// reads the names again. Output names come first: with 2 outputs and 3 inputs, entries 0 and 1 are
// outputs and 2 to 4 are inputs.
void AnimStateGraph::SetNames(const uint16_t* names, const TypedValue* defaults, uint32_t outputCount,
                              uint32_t inputCount) {
  names_ = names;
  defaults_ = defaults;
  outputCount_ = outputCount;
  inputCount_ = inputCount;
  for (uint32_t i = 0; i < outputCount + inputCount; ++i) GetSymbolManager().AddRef(names[i]);
}

IAnimGraphNode* AnimStateGraph::Current(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_)->output.node;
}

void AnimStateGraph::Activate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  block->active = 1;
  // Each activation goes back to the initial node, whichever node the link held before.
  block->output = {initialNode_, 0};
  if (initialNode_ != nullptr) initialNode_->Activate(ctx);
}

void AnimStateGraph::Deactivate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  // Deactivates the node that is current now, which need not be the initial one. The link itself
  // is left in place.
  if (block->output.node != nullptr) block->output.node->Deactivate(ctx);
  block->active = 0;
}

void AnimStateGraph::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  if (IAnimGraphNode* node = Current(ctx)) node->Start(ctx, record, startTime);
}

float AnimStateGraph::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  IAnimGraphNode* node = Current(ctx);
  return node != nullptr ? node->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
}

void AnimStateGraph::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                         float* length) {
  *position = 0.0f;
  *length = kAnimTimeUnlimited;
  // The two values set above stand when there is no current node, so the caller's outputs are
  // filled either way.
  if (IAnimGraphNode* node = Current(ctx)) node->GetPlaybackPosition(ctx, record, position, length);
}

void AnimStateGraph::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  if (IAnimGraphNode* node = Current(ctx)) node->Advance(ctx, record);
}

void AnimStateGraph::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (IAnimGraphNode* node = Current(ctx)) node->OnComponentFlagsChanged(ctx);
}

void AnimStateGraph::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  IAnimGraphNode* node = Current(ctx);
  if (node == nullptr) return;
  node->OnComponentFlagsChanged(ctx);
  node->Evaluate(ctx, record);
}

// The index is ignored. The result points into the instance's block, so a write through it changes
// the node that later calls reach.
AnimNodeLink* AnimStateGraph::GetInputLink(AnimInstanceContext* ctx, uint32_t) {
  return &AnimBlock<Block>(ctx, blockIndex_)->output;
}

uint8_t AnimStateGraph::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  IAnimGraphNode* node = Current(ctx);
  return node != nullptr ? node->HandleRequest(ctx, request, argument, payload) : 0;
}

// Reads the shared defaults and no instance state. With 2 outputs, pins 0 and 1 give their
// defaults and pin 2 gives float 0.
TypedValue* AnimStateGraph::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext*) {
  *out = pin < outputCount_ ? defaults_[pin] : TypedValue::Float(0.0f);
  return out;
}

}  // namespace zyn
