/*
 * Generates a scalar by moving a phase through a period and reading a sampled curve at that point,
 * scaled between two limits. Activate seeds the instance's state from the record, Start places the
 * phase, and Advance refreshes the limits and period before it moves the phase and applies the end
 * rule. EvaluateValue only reads that state, so repeated queries between advances do not move the
 * phase.
 */
#include "engine/anim/nodes/values/AnimScalarGeneratorNode.h"

#include <cmath>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"

namespace zyn {

namespace {

constexpr uint32_t kLowerInput = 0;
constexpr uint32_t kUpperInput = 1;
constexpr uint32_t kPeriodInput = 2;

void CreateScalarGeneratorNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                               const uint32_t* keyField) {
  static const ScalarGeneratorData kFlat = {};  // no record: a constant 0
  const auto* data = static_cast<const ScalarGeneratorData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimScalarGeneratorNode)))
      AnimScalarGeneratorNode(graph, data != nullptr ? data : &kFlat);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kScalarGeneratorType(AnimScalarGeneratorNode::kTypeName, &CreateScalarGeneratorNode,
                                             &CheckValueNodeRecord<ScalarGeneratorData, kScalarGeneratorDataBytes>);

}  // namespace

AnimScalarGeneratorNode::AnimScalarGeneratorNode(AnimGraph* graph, const ScalarGeneratorData* data)
    : AnimValueNode(graph, 1, 3),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, kTypeName)) {}

void AnimScalarGeneratorNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  state->phase = 0.0f;
  state->period = static_cast<float>(data_->periodFrames) * kAnimGraphUnitsPerFrame;
  state->direction = 1;
  state->lower = data_->lower;
  state->upper = data_->upper;
  // The inputs are not read during activation; this flag makes the first Advance read them, and
  // until then the record's limits apply.
  state->inputsPending = 1;
}

void AnimScalarGeneratorNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimScalarGeneratorNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  AnimPipelineNode::Start(ctx, record, startTime);
  // The start time is taken as it is, in the same units as the period; the end rule first sees it
  // at the next Advance.
  AnimBlock<State>(ctx, blockIndex_)->phase = startTime;
}

void AnimScalarGeneratorNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimPipelineNode::Advance(ctx, record);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // Limits are read once after activation unless the record asks for every advance. The present
  // limit is handed in as the fallback value.
  if (state->inputsPending != 0 || data_->readEveryAdvance != 0) {
    state->lower = InputFloat(ctx, kLowerInput, state->lower);
    state->upper = InputFloat(ctx, kUpperInput, state->upper);
    state->inputsPending = 0;
  }
  // Unlike the limits, the period is read on every advance, so a linked input can change the speed
  // midway.
  const float frames = IsLinked(kPeriodInput) ? InputFloat(ctx, kPeriodInput)
                                              : static_cast<float>(data_->periodFrames);
  const float period = frames * kAnimGraphUnitsPerFrame;
  state->period = period;
  float phase = state->phase + static_cast<float>(state->direction) * record.step;
  if (phase > period) {
    switch (data_->endRule) {
      case ScalarGeneratorData::kHold:
        phase = period;
        break;
      case ScalarGeneratorData::kWrap:
        // Any number of periods in one step: the remainder, never a phase still past the end.
        phase = period > 0.0f ? std::fmod(phase, period) : 0.0f;
        break;
      case ScalarGeneratorData::kPingPong:
        state->direction = -1;
        // Reflects the overshoot: with period 100, a phase of 130 becomes 70 and runs backwards.
        phase = period - (phase - period);
        break;
      default:
        break;
    }
  }
  // This must follow the reflection above, which can itself pass the start: with period 100, a
  // phase of 230 becomes -30 there and 30 here, running forwards again.
  if (data_->endRule == ScalarGeneratorData::kPingPong && phase < 0.0f) {
    phase = -phase;
    state->direction = 1;
  }
  state->phase = phase;
}

TypedValue* AnimScalarGeneratorNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  const auto* state = AnimBlock<State>(ctx, blockIndex_);
  constexpr auto kLastSample = static_cast<float>(ScalarGeneratorData::kSamples - 1);
  // Maps the phase onto sample positions, so a full period lands on the last sample; a zero period
  // reads the first one instead of dividing by zero.
  const float u = state->period != 0.0f ? state->phase * kLastSample / state->period : 0.0f;
  const float sample = SampleEvenCurve(data_->curve, ScalarGeneratorData::kSamples, u);
  // Limits 2 and 6 with a sample of 0.25 give 3; an upper limit below the lower one turns the
  // curve over.
  return AnswerFloat(out, state->lower + (state->upper - state->lower) * sample);
}

}  // namespace zyn
