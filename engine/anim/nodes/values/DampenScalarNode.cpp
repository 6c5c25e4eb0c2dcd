/*
 * Smooths in two stages: the target is first blended into smoothedTarget, then the output moves
 * toward that blend under a speed limit. Activate seeds both from the target, and EvaluateValue
 * turns elapsed game time into 30 Hz frames and hands them to Step. Time advances only through
 * evaluation, so a long gap between answers becomes one large step.
 */
#include "engine/anim/nodes/values/DampenScalarNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/values/AnimGameClock.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr uint32_t kTargetInput = 0;
constexpr uint32_t kSpeedInput = 1;
constexpr uint32_t kBaseInput = 2;
constexpr float kNoSpeedLimit = 9999999.0f;
constexpr float kFramesPerMillisecond = 30.0f / 1000.0f;
// Keeps at least 1% of the target in each blend, so a damping base of 1 or more cannot freeze the
// value.
constexpr float kLargestDamping = 0.99f;

void CreateDampenScalarNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                            const uint32_t* keyField) {
  // A node without a record gets zeros: wrapping is off and the limits go unused.
  static const DampenScalarData kNoWrap = {};
  const auto* data = static_cast<const DampenScalarData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(DampenScalarNode))) DampenScalarNode(graph, data != nullptr ? data : &kNoWrap);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kDampenScalarType(DampenScalarNode::kTypeName, &CreateDampenScalarNode,
                                          &CheckValueNodeRecord<DampenScalarData>);

// v brought into [minimum, minimum + r); a range of 0 leaves it (adding 0 would never end).
float WrapInto(float v, float minimum, float maximum, float r) {
  if (r == 0.0f || (v >= minimum && v <= maximum)) return v;
  // fmod keeps the sign of its first operand, hence the correction below. On [-180, 180], 370
  // becomes 10, while -190 first stays -190 and then becomes 170.
  float w = minimum + std::fmod(v - minimum, r);
  if (w < minimum) w += r;
  return w;
}

// x moved by r toward `toward`.
float MoveToward(float x, float toward, float r) { return x < toward ? x + r : x - r; }

}  // namespace

DampenScalarNode::DampenScalarNode(AnimGraph* graph, const DampenScalarData* data)
    : AnimValueNode(graph, 1, 3),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, kTypeName)) {}

// The block is reserved without an initializer, so each state field must be set here. The inputs
// are activated before the target is read from them.
void DampenScalarNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  const float target = InputFloat(ctx, kTargetInput);
  state->output = target;
  state->smoothedTarget = target;
  state->lastClock = GetAnimGameClock().Milliseconds();
}

void DampenScalarNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

float DampenScalarNode::Step(const DampenScalarData& data, State* state, float target, float maxSpeed, float base,
                             float frames) {
  // The power makes damping depend on elapsed time, not on call count: base 0.5 over two frames
  // gives 0.25, as two single frames would.
  const float k = std::clamp(zyn::Pow(base, frames), 0.0f, kLargestDamping);
  const float maxStep = maxSpeed * frames;
  const bool wrap = data.wrap != 0;
  const float r = std::fabs(data.maximum - data.minimum);
  bool wrapped = false;
  float c = target;
  float smoothed = state->smoothedTarget;
  if (wrap) {
    c = WrapInto(c, data.minimum, data.maximum, r);
    // More than half the range apart means the short way crosses the ends. With smoothed 170 and
    // target -170 on [-180, 180], smoothed becomes -190, just 20 away.
    if (std::fabs(c - smoothed) > r / 2.0f) {
      smoothed = MoveToward(smoothed, c, r);
      wrapped = true;
    }
  }
  const float m = c * (1.0f - k) + k * smoothed;
  float d = m - state->output;
  // The same choice for the output's step: from 170 to a blend of -180 the difference of -350
  // becomes +10.
  if (wrap && std::fabs(d) > r / 2.0f) {
    d = MoveToward(d, 0.0f, r);
    wrapped = true;
  }
  // The limit holds back the output alone; smoothedTarget keeps the full blend. With target 10,
  // both states 0, k 0.5 and maxStep 2, the output is 2 and smoothedTarget 5.
  float output = std::fabs(d) > maxStep ? state->output + std::copysign(maxStep, d) : m;
  if (wrapped) {
    if (output < data.minimum) output += r;
    else if (output > data.maximum) output -= r;
  }
  state->smoothedTarget = m;
  state->output = output;
  return output;
}

TypedValue* DampenScalarNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  const uint32_t now = GetAnimGameClock().Milliseconds();
  // Further reads in the same millisecond get the stored output, so several consumers do not step
  // the smoothing repeatedly.
  if (now == state->lastClock) return AnswerFloat(out, state->output);
  // Unsigned subtraction gives the right elapsed time even when the millisecond counter has
  // wrapped past zero.
  const float frames = static_cast<float>(now - state->lastClock) * kFramesPerMillisecond;
  const float speed = IsLinked(kSpeedInput) ? InputFloat(ctx, kSpeedInput) : kNoSpeedLimit;
  const float base = IsLinked(kBaseInput) ? InputFloat(ctx, kBaseInput) : 0.0f;
  Step(*data_, state, InputFloat(ctx, kTargetInput), speed, base, frames);
  state->lastClock = now;
  return AnswerFloat(out, state->output);
}

}  // namespace zyn
