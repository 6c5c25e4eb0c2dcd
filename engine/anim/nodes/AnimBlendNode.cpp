/*
 * Blends several pose inputs by weights that come from the node's value inputs. The links hold the
 * pose inputs first and the value inputs after them, with both counts taken from the blend type's
 * row. Activate, Start, GetTimeRemaining and Advance recompute the weights into the instance's
 * block. Evaluate, GetPlaybackPosition and OnComponentFlagsChanged use the weights stored last, so
 * they show the state as of the latest of those calls.
 */
#include "engine/anim/nodes/AnimBlendNode.h"

#include <new>

#include "engine/anim/graph/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/AnimBlendTypes.h"

namespace zyn {

struct AnimBlendNode::State {
  float weights[kMaxBlendPoses];
  float phase;
  float position;
  float duration;
  int32_t querySerial;  // serial of the cached position; kNoBlendQuery: none
};

namespace {

constexpr int32_t kNoBlendQuery = -1;

void InitBlendState(void* memory) {
  auto* state = static_cast<AnimBlendNode::State*>(memory);
  *state = {};
  // A zeroed serial would make a query with serial 0 look cached, so the marker is written after
  // the clear.
  state->querySerial = kNoBlendQuery;
}

void CreateBlendNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                     const uint32_t* parameters) {
  const auto* data = reinterpret_cast<const BlendData*>(parameters);
  // The node keeps the pointer to its parameter data, so that data must outlive the node.
  auto* node = new (memory->Alloc(sizeof(AnimBlendNode))) AnimBlendNode(graph, data);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kBlendType(AnimBlendNode::kTypeName, &CreateBlendNode);

uint32_t PoseCountOf(const BlendData* data) { return static_cast<uint32_t>(GetBlendType(data->type).poseCount); }
uint32_t ParameterCountOf(const BlendData* data) {
  return static_cast<uint32_t>(GetBlendType(data->type).parameterCount);
}

// The input with the largest weight, the first on ties (0 when every weight is 0).
uint32_t HeaviestInput(const float* weights, uint32_t count) {
  uint32_t heaviest = 0;
  for (uint32_t i = 1; i < count; ++i) {
    // The strict comparison keeps the first of equals: weights 0.2, 0.4, 0.4 give input 1.
    if (weights[i] > weights[heaviest]) heaviest = i;
  }
  return heaviest;
}

}  // namespace

// With 3 poses and 1 parameter the node has 4 links, and link 3 is the parameter.
AnimBlendNode::AnimBlendNode(AnimGraph* graph, const BlendData* data)
    : AnimPipelineNode(graph, 1, PoseCountOf(data) + ParameterCountOf(data), 0),
      data_(data),
      poseCount_(PoseCountOf(data)),
      parameterCount_(ParameterCountOf(data)),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), &InitBlendState, nullptr, kTypeName)) {}

void AnimBlendNode::ComputeWeights(AnimInstanceContext* ctx, State* state) {
  // Parameters without a link stay 0, so two values can be passed below even when the type has
  // fewer. A row's counts must stay within kMaxBlendParameters and kMaxBlendPoses, the sizes of
  // the arrays filled here.
  float parameters[kMaxBlendParameters] = {};
  for (uint32_t k = 0; k < parameterCount_; ++k) {
    const AnimNodeLink& link = Inputs()[poseCount_ + k];
    TypedValue value;
    if (link.node != nullptr) parameters[k] = link.node->EvaluateValue(&value, link.pin, ctx)->ToFloat();
  }
  // The whole array is cleared so that no weight from an earlier call survives where the weight
  // function writes nothing.
  for (float& weight : state->weights) weight = 0.0f;
  const BlendTypeInfo& row = GetBlendType(data_->type);
  if (row.weights != nullptr) {
    row.weights(this, ctx, parameters, state->weights);
  } else {
    ComputeEngineBlendWeights(data_->type, parameters[0], parameters[1], state->weights);
  }
}

void AnimBlendNode::Activate(AnimInstanceContext* ctx) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  AnimPipelineNode::Activate(ctx);
  ComputeWeights(ctx, state);
}

void AnimBlendNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimBlendNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // Parameters start before the weights are computed because ComputeWeights evaluates them; the
  // poses follow.
  for (uint32_t k = 0; k < parameterCount_; ++k) {
    const AnimNodeLink& link = Inputs()[poseCount_ + k];
    if (link.node != nullptr) link.node->Start(ctx, record, startTime);
  }
  ComputeWeights(ctx, state);
  state->phase = 0.0f;
  for (uint32_t i = 0; i < poseCount_; ++i) {
    if (Inputs()[i].node != nullptr) Inputs()[i].node->Start(ctx, record, startTime);
  }
  // A position cached before the restart no longer holds.
  state->querySerial = kNoBlendQuery;
}

float AnimBlendNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  ComputeWeights(ctx, state);
  // Written as a negated test so that a zero, negative or NaN speed gives no limit instead of
  // reaching the division.
  if (!(data_->speed > 0.0f)) return kAnimTimeUnlimited;
  float remaining = kAnimTimeUnlimited;
  for (uint32_t i = 0; i < poseCount_; ++i) {
    if (Inputs()[i].node == nullptr) continue;
    // The shortest time among the linked inputs wins whatever their weights: inputs with 60 and
    // 100 left at speed 2 give 30.
    const float r = Inputs()[i].node->GetTimeRemaining(ctx, record) / data_->speed;
    if (r < remaining) remaining = r;
  }
  return remaining;
}

void AnimBlendNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                        float* duration) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // A record without a serial always asks the input again; one with a serial asks once and then
  // reuses the answer until Advance or Start drops it.
  if (record.updateSerial == kNoBlendQuery || record.updateSerial != state->querySerial) {
    const AnimNodeLink& heaviest = Inputs()[HeaviestInput(state->weights, poseCount_)];
    state->position = 0.0f;
    state->duration = kAnimTimeUnlimited;
    // With no poses, link 0 would be a parameter, hence the count test. An unlinked input leaves
    // position 0 and no time limit.
    if (poseCount_ > 0 && heaviest.node != nullptr) {
      heaviest.node->GetPlaybackPosition(ctx, record, &state->position, &state->duration);
    }
    if (record.updateSerial != kNoBlendQuery) state->querySerial = record.updateSerial;
  }
  *position = state->position;
  *duration = state->duration;
}

void AnimBlendNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  AnimAdvanceRecord scaled = record;
  // Speeds of nested blends multiply, since each scales the step it passes down: a step of 4 at
  // speed 0.5 reaches the inputs as 2.
  scaled.step = record.step * data_->speed;
  // Parameters move first so that the weights below belong to this update.
  for (uint32_t k = 0; k < parameterCount_; ++k) {
    const AnimNodeLink& link = Inputs()[poseCount_ + k];
    if (link.node != nullptr) link.node->Advance(ctx, scaled);
  }
  ComputeWeights(ctx, state);
  // Only a node that is dominant itself names a dominant input. It is the heaviest one not marked
  // NeverDominant, the first on ties, and stays -1 when all are excluded.
  int32_t dominant = -1;
  if ((record.flags & AnimAdvanceRecord::kDominant) != 0) {
    for (uint32_t i = 0; i < poseCount_; ++i) {
      if (data_->NeverDominant()[i] != 0) continue;
      if (dominant < 0 || state->weights[i] > state->weights[dominant]) dominant = static_cast<int32_t>(i);
    }
  }
  if ((record.flags & AnimAdvanceRecord::kJumpToPhase) != 0) state->phase = record.targetPhase;
  for (uint32_t i = 0; i < poseCount_; ++i) {
    // Inputs of weight 0 are advanced too, so their time keeps running while they are not visible.
    if (Inputs()[i].node == nullptr) continue;
    AnimAdvanceRecord input = scaled;
    input.weight = state->weights[i] * record.weight;
    // The mark is removed for every input and then given back to the chosen one, so at most one
    // path down the graph carries it.
    input.flags = static_cast<uint8_t>(record.flags & ~AnimAdvanceRecord::kDominant);
    if (static_cast<int32_t>(i) == dominant) input.flags |= AnimAdvanceRecord::kDominant;
    Inputs()[i].node->Advance(ctx, input);
  }
  // The inputs have moved, so a position cached under this same serial is out of date as well.
  state->querySerial = kNoBlendQuery;
  if (ctx->component != nullptr) ctx->component->MarkTransformsChanged();
}

void AnimBlendNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  for (uint32_t i = 0; i < poseCount_; ++i) {
    // Inputs below the minimum weight are not told.
    if (Inputs()[i].node != nullptr && state->weights[i] >= kAnimMinWeight) {
      Inputs()[i].node->OnComponentFlagsChanged(ctx);
    }
  }
}

void AnimBlendNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (record.weight < kAnimMinWeight) return;
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  for (uint32_t i = 0; i < poseCount_; ++i) {
    AnimEvaluateRecord input = record;
    // Weights multiply down the graph: 0.5 here under a record weight of 0.4 gives the input 0.2.
    input.weight = state->weights[i] * record.weight;
    if (Inputs()[i].node == nullptr || input.weight == 0.0f) continue;
    Inputs()[i].node->Evaluate(ctx, input);
  }
}

uint8_t AnimBlendNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  uint8_t handled = 0;
  for (uint32_t i = 0; i < poseCount_; ++i) {
    if (Inputs()[i].node != nullptr) {
      // Every linked input gets the request even when an earlier one handled it; the answers are
      // added up.
      handled = static_cast<uint8_t>(handled + Inputs()[i].node->HandleRequest(ctx, request, argument, payload));
    }
  }
  return handled;
}

}  // namespace zyn
