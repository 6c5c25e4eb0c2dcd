/*
 * Passes calls on to the linked inputs in index order, with the same context and record. Queries
 * are merged into one answer: the smallest time remaining, the position of the longest input and
 * the sum of the request results. An input whose node is null is skipped in these loops.
 */
#include "engine/anim/graph/AnimPipelineNode.h"

#include <cstring>

#include "engine/anim/graph/AnimGraph.h"

namespace zyn {

AnimPipelineNode::AnimPipelineNode(AnimGraph* graph, uint32_t outputCount, uint32_t inputCount, uint32_t /*word*/)
    : IAnimGraphNode(graph), inputCount_(inputCount), outputCount_(outputCount) {
  // The link array lives in the graph's allocator. Zeroing it marks each input as unlinked, which
  // the null tests in the loops rely on.
  inputs_ = static_cast<AnimNodeLink*>(graph->Memory().Alloc(sizeof(AnimNodeLink) * inputCount));
  memset(static_cast<void*>(inputs_), 0, sizeof(AnimNodeLink) * inputCount);
}

void AnimPipelineNode::Activate(AnimInstanceContext* ctx) {
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) inputs_[i].node->Activate(ctx);
  }
}

void AnimPipelineNode::Deactivate(AnimInstanceContext* ctx) {
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) inputs_[i].node->Deactivate(ctx);
  }
}

void AnimPipelineNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) inputs_[i].node->Start(ctx, record, startTime);
  }
}

float AnimPipelineNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  // With no linked input the result stays unlimited; inputs with 250 and 100 left give 100.
  float smallest = kAnimTimeUnlimited;
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node == nullptr) continue;
    const float remaining = inputs_[i].node->GetTimeRemaining(ctx, record);
    if (remaining < smallest) smallest = remaining;
  }
  return smallest;
}

void AnimPipelineNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                           float* length) {
  *position = 0.0f;
  *length = 0.0f;
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node == nullptr) continue;
    float inputPosition = 0.0f;
    float inputLength = 0.0f;
    inputs_[i].node->GetPlaybackPosition(ctx, record, &inputPosition, &inputLength);
    // Position and length are taken from the same input, so they stay a matching pair: 90 of 120
    // and 30 of 200 give 30 of 200. At equal lengths the earlier input is kept, and without a
    // length above 0 both results stay 0.
    if (inputLength > *length) {
      *length = inputLength;
      *position = inputPosition;
    }
  }
}

void AnimPipelineNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) inputs_[i].node->Advance(ctx, record);
  }
}

void AnimPipelineNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) inputs_[i].node->OnComponentFlagsChanged(ctx);
  }
}

void AnimPipelineNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) inputs_[i].node->Evaluate(ctx, record);
  }
}

// Gives the slot itself, not a copy, so a change made through the pointer relinks the input.
// `input` must be below the input count.
AnimNodeLink* AnimPipelineNode::GetInputLink(AnimInstanceContext* /*ctx*/, uint32_t input) { return &inputs_[input]; }

void AnimPipelineNode::SetInputLink(AnimInstanceContext* /*ctx*/, uint32_t input, const AnimNodeLink* link) {
  // The link is copied, so the caller's need not outlive the call. To unlink an input, pass a link
  // whose node is null, not a null pointer.
  inputs_[input] = *link;
}

uint8_t AnimPipelineNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  uint8_t taken = 0;
  for (uint32_t i = 0; i < inputCount_; ++i) {
    if (inputs_[i].node != nullptr) {
      // Each linked input gets the request even after another has taken it: results of 1, 0 and 1
      // give 2.
      taken = static_cast<uint8_t>(taken + inputs_[i].node->HandleRequest(ctx, request, argument, payload));
    }
  }
  return taken;
}

// Does not consult the inputs: whichever pin is asked for, the answer is a float of 0.
TypedValue* AnimPipelineNode::EvaluateValue(TypedValue* out, uint32_t /*pin*/, AnimInstanceContext* /*ctx*/) {
  *out = TypedValue::Float(0.0f);
  return out;
}

}  // namespace zyn
