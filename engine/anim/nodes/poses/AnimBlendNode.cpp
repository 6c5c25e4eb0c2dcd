/*
 * Turns the parameter inputs into one weight per pose input, then steps, times and evaluates the
 * pose inputs by those weights. ComputeWeights refreshes the weights in Activate, Start, Advance
 * and GetTimeRemaining; Evaluate and GetPlaybackPosition use what is stored, so they rely on one
 * of those having run. When synchronised, all inputs share one phase: GetPlaybackPosition blends
 * their durations into one, and Advance turns that into a new phase and a step for each input.
 * Time queries, Advance and Evaluate test the bypass before they touch the state.
 */
#include "engine/anim/nodes/poses/AnimBlendNode.h"

#include <cmath>
#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/values/AnimBlendTypes.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

struct AnimBlendNode::State {
  float weights[kMaxBlendPoses];
  // Fraction of the blended duration already played; when synchronised, the position is derived
  // from it and not the other way round.
  float phase;
  float position;
  float duration;
  int32_t querySerial;  // serial of the cached position; kNoBlendQuery: none
  float* durations;     // each pose input's duration at the last synchronised query (heap, made on need)
  // Taken from the record's data on Activate, but Start may turn it on for a node whose data
  // leaves it off.
  uint8_t synchronised;
};

namespace {

// Serves two ends: in the state it means nothing is cached, and as a query's serial it asks for a
// fresh answer that is not cached either.
constexpr int32_t kNoBlendQuery = -1;
constexpr int32_t kEmptyBlendType = 9;

void InitBlendState(void* memory) {
  auto* state = static_cast<AnimBlendNode::State*>(memory);
  *state = {};
  // Zero would pass for a cached answer to update serial 0, so the cleared block needs this mark.
  state->querySerial = kNoBlendQuery;
}

// The durations array is the only heap memory the block owns; clearing the pointer keeps a second
// release from freeing it again.
void ReleaseBlendState(void* memory) {
  auto* state = static_cast<AnimBlendNode::State*>(memory);
  if (state->durations != nullptr) GameHeap().Free(state->durations);
  state->durations = nullptr;
}

// Allocates room for the maximum number of poses, whatever the type uses. The unlimited fill makes
// an input that has not been queried yet count as having no usable duration.
float* Durations(AnimBlendNode::State* state) {
  if (state->durations == nullptr) {
    state->durations = static_cast<float*>(GameHeap().Alloc(kMaxBlendPoses * sizeof(float), kMemMisc));
    for (int32_t i = 0; i < kMaxBlendPoses; ++i) state->durations[i] = kAnimTimeUnlimited;
  }
  return state->durations;
}

// A duration a synchronised step can divide by.
bool Usable(float duration) { return duration > 0.0f && duration < kAnimTimeUnlimited; }

void CreateBlendNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                     const uint32_t* keyField) {
  // A record without parameters has the empty type: no inputs, no weights.
  static const BlendData kEmptyBlend = {kEmptyBlendType, 0, {}, 1.0f, 0, {}, 0, 0, 0, 0, 0, nullptr};
  const auto* data = static_cast<const BlendData*>(NodeParameters(keyField));
  if (data == nullptr) data = &kEmptyBlend;
  auto* node = new (memory->Alloc(sizeof(AnimBlendNode))) AnimBlendNode(graph, data);
  AddNodeLinks(memory, links, node);
}

uint32_t PoseCountOf(const BlendData* data) { return static_cast<uint32_t>(GetBlendType(data->type).poseCount); }

/// A Blend's record at load: a known type, its per-input bytes and condition ids inside the
/// data, and a fallback among its pose inputs when it may be bypassed.
const char* CheckBlendData(const void* parameters, const AnimDataExtent& extent) {
  const auto* data = static_cast<const BlendData*>(parameters);
  if (!extent.Holds(data, sizeof(BlendData))) return "a Blend node's record lies outside the object data";
  // Must come before PoseCountOf, which looks up the type's row with this id.
  if (!IsBlendTypeId(data->type)) return "a Blend node's type is outside 0-22";
  const uint32_t poses = PoseCountOf(data);
  // These bytes follow the record directly and their number depends on the type, so the size check
  // on the record does not cover them.
  if (!extent.Holds(data->NeverDominant(), poses, 1)) {
    return "a Blend node's per-input bytes lie outside the object data";
  }
  if (data->bypass != 0 && (data->fallback < 0 || static_cast<uint32_t>(data->fallback) >= poses)) {
    return "a Blend node's fallback is not one of its pose inputs";
  }
  if (data->conditionCount != 0 && !extent.Holds(data->conditions.Get(), data->conditionCount, 1)) {
    return "a Blend node's condition ids lie outside the object data";
  }
  return nullptr;
}

const AnimNodeRegistrar kBlendType(AnimBlendNode::kTypeName, &CreateBlendNode, &CheckBlendData);
uint32_t ParameterCountOf(const BlendData* data) {
  return static_cast<uint32_t>(GetBlendType(data->type).parameterCount);
}

// The input with the largest weight, the first on ties (0 when every weight is 0).
uint32_t HeaviestInput(const float* weights, uint32_t count) {
  uint32_t heaviest = 0;
  for (uint32_t i = 1; i < count; ++i) {
    if (weights[i] > weights[heaviest]) heaviest = i;
  }
  return heaviest;
}

}  // namespace

// Inputs are laid out as poses then parameters, so parameter k is input poseCount_ + k throughout.
// Both counts come from the type's row and stay fixed for the node's life.
AnimBlendNode::AnimBlendNode(AnimGraph* graph, const BlendData* data)
    : AnimPipelineNode(graph, 1, PoseCountOf(data) + ParameterCountOf(data), 0),
      data_(data),
      poseCount_(PoseCountOf(data)),
      parameterCount_(ParameterCountOf(data)),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), &InitBlendState, &ReleaseBlendState, kTypeName)) {}

// One condition that holds is enough. Without a component, a linked fallback or a condition list
// there is no bypass and the node blends as usual, so callers may use the returned link's node
// unchecked.
AnimNodeLink* AnimBlendNode::Bypass(AnimInstanceContext* ctx) {
  if (data_->bypass == 0 || ctx->component == nullptr) return nullptr;
  if (data_->fallback < 0 || static_cast<uint32_t>(data_->fallback) >= poseCount_) return nullptr;
  AnimNodeLink* fallback = &Inputs()[data_->fallback];
  if (fallback->node == nullptr) return nullptr;
  const int8_t* ids = data_->conditions.Get();
  for (uint32_t i = 0; ids != nullptr && i < data_->conditionCount; ++i) {
    if (ctx->component->TestCondition(ids[i])) return fallback;
  }
  return nullptr;
}

// An unlinked parameter reads as 0. The weights are cleared first, so entries that the weight
// function leaves alone do not keep values from an earlier call.
void AnimBlendNode::ComputeWeights(AnimInstanceContext* ctx, State* state) {
  float parameters[kMaxBlendParameters] = {};
  for (uint32_t k = 0; k < parameterCount_; ++k) {
    const AnimNodeLink& link = Inputs()[poseCount_ + k];
    TypedValue value;
    if (link.node != nullptr) parameters[k] = link.node->EvaluateValue(&value, link.pin, ctx)->ToFloat();
  }
  for (float& weight : state->weights) weight = 0.0f;
  const BlendTypeInfo& row = GetBlendType(data_->type);
  // A type with its own function gets the node, the context and all parameters; the others share a
  // formula that sees only the first two.
  if (row.weights != nullptr) {
    row.weights(this, ctx, parameters, state->weights);
  } else {
    ComputeEngineBlendWeights(data_->type, parameters[0], parameters[1], state->weights);
  }
}

void AnimBlendNode::Activate(AnimInstanceContext* ctx) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  AnimPipelineNode::Activate(ctx);
  state->synchronised = data_->synchronised;
  ComputeWeights(ctx, state);
}

void AnimBlendNode::Deactivate(AnimInstanceContext* ctx) {
  // The block may be absent here, hence the null test. It has to be read before ReleaseBlock
  // below, since the synchronised flag decides whether the group is withdrawn.
  const auto* state = static_cast<const State*>(ctx->PeekBlock(blockIndex_));
  if (state != nullptr && state->synchronised != 0 && data_->syncGroup != 0 && ctx->component != nullptr) {
    ctx->component->RemoveSyncGroup(data_->syncGroup);
  }
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

// Starts the parameters first, because the weights are computed from them, and the weights in turn
// shape the blended duration that converts the start time into a phase.
void AnimBlendNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  AnimStartRecord copy = record;
  const SyncGroupEntry* group = nullptr;
  if (record.joinSyncGroup != 0 && data_->syncGroup != 0 && ctx->component != nullptr) {
    group = ctx->component->FindSyncGroup(data_->syncGroup);
  }
  // Joining an existing group replaces the requested start time with the group's position and
  // forces synchronised play, even if neither the record nor the data asks for it.
  if (group != nullptr) {
    copy.synchronised = 1;
    startTime = group->position;
  } else {
    copy.synchronised = static_cast<uint8_t>(record.synchronised != 0 || data_->synchronised != 0);
  }
  state->synchronised = copy.synchronised;
  for (uint32_t k = 0; k < parameterCount_; ++k) {
    const AnimNodeLink& link = Inputs()[poseCount_ + k];
    if (link.node != nullptr) link.node->Start(ctx, copy, startTime);
  }
  ComputeWeights(ctx, state);
  state->querySerial = kNoBlendQuery;
  if (startTime > 0.0f && copy.synchronised != 0) {
    float position = 0.0f, duration = 0.0f;
    // Serial -1 forces a fresh query, which also fills the per-input durations used below. Without
    // a group, a start time of 30 in a blend lasting 120 gives phase 0.25, so an input lasting 200
    // starts at 50.
    GetPlaybackPosition(ctx, {1, 0, -1, 0}, &position, &duration);
    const float phase = group != nullptr ? group->phase : (Usable(duration) ? startTime / duration : 1.0f);
    float kept = phase;
    if (kept > 1.0f) {
      // Whole turns come off at once; a whole number of turns stands at 1, not 0.
      const float turn = std::fmod(kept, 1.0f);
      // Phase 2.25 is kept as 0.25 when looping and as 1 otherwise. Only the stored phase is
      // reduced; the inputs below are started with the full value.
      kept = data_->looping != 0 ? (turn == 0.0f ? 1.0f : turn) : 1.0f;
    }
    state->phase = kept;
    const float* durations = Durations(state);
    for (uint32_t i = 0; i < poseCount_; ++i) {
      if (Inputs()[i].node != nullptr) Inputs()[i].node->Start(ctx, copy, phase * durations[i]);
    }
  } else {
    state->phase = 0.0f;
    for (uint32_t i = 0; i < poseCount_; ++i) {
      if (Inputs()[i].node != nullptr) Inputs()[i].node->Start(ctx, copy, startTime);
    }
  }
  state->querySerial = kNoBlendQuery;
}

// The blend ends with the input that runs out first, so the result is the smallest time left among
// the linked pose inputs, expressed in this node's own time before its speed is applied.
float AnimBlendNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  if (AnimNodeLink* fallback = Bypass(ctx)) return fallback->node->GetTimeRemaining(ctx, record);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  ComputeWeights(ctx, state);
  // Also keeps the divisions below away from a zero speed.
  if (!(data_->speed > 0.0f)) return kAnimTimeUnlimited;
  float remaining = kAnimTimeUnlimited;
  if (state->synchronised != 0) {
    float position = 0.0f, blended = 0.0f;
    GetPlaybackPosition(ctx, record, &position, &blended);
    const float* durations = Durations(state);
    for (uint32_t i = 0; i < poseCount_; ++i) {
      if (Inputs()[i].node == nullptr || !Usable(durations[i])) continue;  // no duration: no share of the time
      // Inverts the step scaling in Advance. An input lasting 200 with 100 left, in a blend of 120
      // at speed 2, gives 100 * 120 / (200 * 2) = 30; a step of 30 moves that input by exactly
      // 100.
      const float r = Inputs()[i].node->GetTimeRemaining(ctx, record) * blended / (durations[i] * data_->speed);
      if (r < remaining) remaining = r;
    }
    return remaining;
  }
  for (uint32_t i = 0; i < poseCount_; ++i) {
    if (Inputs()[i].node == nullptr) continue;
    const float r = Inputs()[i].node->GetTimeRemaining(ctx, record) / data_->speed;
    if (r < remaining) remaining = r;
  }
  return remaining;
}

// Answers from the state when the query carries the serial already cached. Otherwise a
// synchronised node recomputes the blended duration, while a free-running one passes on the answer
// of its heaviest input.
void AnimBlendNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                        float* duration) {
  if (AnimNodeLink* fallback = Bypass(ctx)) {
    fallback->node->GetPlaybackPosition(ctx, record, position, duration);
    return;
  }
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  if (state->synchronised != 0 && (record.updateSerial == kNoBlendQuery || record.updateSerial != state->querySerial)) {
    float* durations = Durations(state);
    AnimQueryRecord query = record;
    query.synchronised = 1;
    float weighted = 0.0f, total = 0.0f;
    for (uint32_t i = 0; i < poseCount_; ++i) {
      // The input's own position is discarded: under a shared phase only its duration matters.
      float position = 0.0f;
      durations[i] = kAnimTimeUnlimited;
      if (Inputs()[i].node != nullptr) Inputs()[i].node->GetPlaybackPosition(ctx, query, &position, &durations[i]);
      // An input without an end drops out of both sums, so its weight does not distort the
      // average.
      if (durations[i] >= kAnimTimeUnlimited) continue;
      weighted += state->weights[i] * durations[i];
      total += state->weights[i];
    }
    // Weights 0.25 and 0.75 on durations 100 and 200 give 175, and phase 0.5 then puts the
    // position at 87.5. If no weight is left, the duration is unlimited.
    state->duration = total > 0.0f ? weighted / total : kAnimTimeUnlimited;
    state->position = state->phase * state->duration;
    if (record.updateSerial != kNoBlendQuery) state->querySerial = record.updateSerial;
    if (data_->syncGroup != 0 && ctx->component != nullptr) {
      ctx->component->SetSyncGroup(data_->syncGroup, {state->position, state->duration, state->phase, 0});
    }
  } else if (record.updateSerial == kNoBlendQuery || record.updateSerial != state->querySerial) {
    const AnimNodeLink& heaviest = Inputs()[HeaviestInput(state->weights, poseCount_)];
    state->position = 0.0f;
    state->duration = kAnimTimeUnlimited;
    if (poseCount_ > 0 && heaviest.node != nullptr) {
      heaviest.node->GetPlaybackPosition(ctx, record, &state->position, &state->duration);
    }
    if (record.updateSerial != kNoBlendQuery) state->querySerial = record.updateSerial;
  }
  *position = state->position;
  *duration = state->duration;
}

// The parameters advance before the weights are computed, so the weights reflect this step. Then
// the phase is settled, by a jump from above or by the node's own step, and only after that are
// the pose inputs advanced.
void AnimBlendNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  if (AnimNodeLink* fallback = Bypass(ctx)) {
    fallback->node->Advance(ctx, record);
    return;
  }
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  AnimAdvanceRecord scaled = record;
  scaled.step = record.step * data_->speed;
  for (uint32_t k = 0; k < parameterCount_; ++k) {
    const AnimNodeLink& link = Inputs()[poseCount_ + k];
    if (link.node != nullptr) link.node->Advance(ctx, scaled);
  }
  ComputeWeights(ctx, state);
  // At most one input inherits the dominant flag: the heaviest one not excluded by its byte, the
  // first on ties. It stays -1 when this node is not dominant itself or all inputs are excluded.
  int32_t dominant = -1;
  if ((record.flags & AnimAdvanceRecord::kDominant) != 0) {
    for (uint32_t i = 0; i < poseCount_; ++i) {
      if (data_->NeverDominant()[i] != 0) continue;
      if (dominant < 0 || state->weights[i] > state->weights[dominant]) dominant = static_cast<int32_t>(i);
    }
  }
  const bool jump = (record.flags & AnimAdvanceRecord::kJumpToPhase) != 0;
  float position = 0.0f, blended = 0.0f;
  if (!jump && state->synchronised != 0) GetPlaybackPosition(ctx, {1, 0, static_cast<int32_t>(record.updateSerial), 0},
                                                               &position, &blended);
  // A blended duration of 0 (or none) gives no synchronised step: the inputs run free.
  const bool synchronisedStep = !jump && state->synchronised != 0 && Usable(blended);
  uint8_t stepFlags = 0;
  if (jump) {
    // The phase must be set before the query below, which derives the position from it when
    // synchronised. The inputs receive the same jump, as their records are copied from this one.
    state->phase = record.targetPhase;
    if (data_->syncGroup != 0 && ctx->component != nullptr) {
      float own = 0.0f, length = 0.0f;
      GetPlaybackPosition(ctx, {1, 0, -1, 0}, &own, &length);
      uint32_t flags = 0;
      if ((record.flags & AnimAdvanceRecord::kWrapped) != 0) flags |= SyncGroupEntry::kWrapped;
      if ((record.flags & AnimAdvanceRecord::kLooping) != 0) flags |= SyncGroupEntry::kLooping;
      ctx->component->SetSyncGroup(data_->syncGroup, {own, length, state->phase, flags});
    }
  } else if (synchronisedStep) {
    float phase = (position + data_->speed * record.step) / blended;
    // The turn ends one time unit early: with a blended duration of 120 the limit is 119/120, so
    // reaching position 119 wraps. Looping then restarts at exactly 0 and drops any excess.
    const bool wrapped = phase >= 1.0f - 1.0f / blended;
    if (wrapped) phase = data_->looping != 0 ? 0.0f : 1.0f;
    state->phase = phase;
    // The inputs are told to jump to the shared phase, so a nested blend takes the jump branch
    // above and does not work out a phase of its own.
    stepFlags = static_cast<uint8_t>(AnimAdvanceRecord::kJumpToPhase | (wrapped ? AnimAdvanceRecord::kWrapped : 0) |
                                     (data_->looping != 0 ? AnimAdvanceRecord::kLooping : 0));
    if (data_->syncGroup != 0 && ctx->component != nullptr) {
      const uint32_t flags = (wrapped ? SyncGroupEntry::kWrapped : 0u) |
                             (data_->looping != 0 ? SyncGroupEntry::kLooping : 0u);
      ctx->component->SetSyncGroup(data_->syncGroup, {position, blended, phase, flags});
    }
  }
  const float* durations = synchronisedStep ? Durations(state) : nullptr;
  for (uint32_t i = 0; i < poseCount_; ++i) {
    if (Inputs()[i].node == nullptr) continue;
    AnimAdvanceRecord input = scaled;
    // Weights multiply down the graph: 0.5 here under an incoming 0.5 reaches the input as 0.25.
    input.weight = state->weights[i] * record.weight;
    input.flags = static_cast<uint8_t>(record.flags & ~AnimAdvanceRecord::kDominant);
    if (synchronisedStep) {
      input.flags = static_cast<uint8_t>((record.flags & ~(AnimAdvanceRecord::kDominant | AnimAdvanceRecord::kJumpToPhase |
                                                           AnimAdvanceRecord::kWrapped | AnimAdvanceRecord::kLooping)) |
                                         stepFlags);
      input.targetPhase = state->phase;
      // Each input covers the same fraction of its length as the blend does. At speed 1 a step of
      // 3 in a blend of 120 moves an input lasting 200 by 5, and both are 1/40 of the whole. An
      // input without a usable duration gets no step.
      input.step = Usable(durations[i]) ? durations[i] * data_->speed * record.step / blended : 0.0f;
    }
    if (static_cast<int32_t>(i) == dominant) input.flags |= AnimAdvanceRecord::kDominant;
    Inputs()[i].node->Advance(ctx, input);
  }
  // Phase and weights have changed, so a later query with this same serial must not get the
  // position cached above.
  state->querySerial = kNoBlendQuery;
  if (ctx->component != nullptr) ctx->component->MarkTransformsChanged();
}

void AnimBlendNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (AnimNodeLink* fallback = Bypass(ctx)) {
    fallback->node->OnComponentFlagsChanged(ctx);
    return;
  }
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  for (uint32_t i = 0; i < poseCount_; ++i) {
    // Goes by the weights last computed; inputs too light to count are not told.
    if (Inputs()[i].node != nullptr && state->weights[i] >= kAnimMinWeight) {
      Inputs()[i].node->OnComponentFlagsChanged(ctx);
    }
  }
}

// Reads no parameters: the weights are those left by the last computation. Inputs whose combined
// weight is exactly 0 are skipped.
void AnimBlendNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (record.weight < kAnimMinWeight) return;
  if (AnimNodeLink* fallback = Bypass(ctx)) {
    fallback->node->Evaluate(ctx, record);
    return;
  }
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  for (uint32_t i = 0; i < poseCount_; ++i) {
    AnimEvaluateRecord input = record;
    input.weight = state->weights[i] * record.weight;
    if (Inputs()[i].node == nullptr || input.weight == 0.0f) continue;
    Inputs()[i].node->Evaluate(ctx, input);
  }
}

// Requests reach each linked pose input whatever its weight, even while the node is bypassed, and
// the answers are added up. Parameter inputs are not asked.
uint8_t AnimBlendNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  uint8_t handled = 0;
  for (uint32_t i = 0; i < poseCount_; ++i) {
    if (Inputs()[i].node != nullptr) {
      handled = static_cast<uint8_t>(handled + Inputs()[i].node->HandleRequest(ctx, request, argument, payload));
    }
  }
  return handled;
}

}  // namespace zyn
