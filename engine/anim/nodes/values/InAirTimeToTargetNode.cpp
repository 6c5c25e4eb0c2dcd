/*
 * Estimates how long a player's jump takes to reach its target, once per activation. EvaluateValue
 * looks up the owner's jump record and either computes the time with JumpTime and stores it there,
 * or takes the time already stored. The result is then held in the instance's block until Activate
 * clears the flag.
 */
#include "engine/anim/nodes/values/InAirTimeToTargetNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

namespace {

constexpr uint32_t kOffsetInput = 0;
constexpr float kLeastRunSpeed = 1.0f;

void CreateInAirTimeNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                         const uint32_t* keyField) {
  // Without a record both limits are 0, so the clamp in JumpTime makes the time 0.
  static const InAirTimeToTargetData kNoRange = {};
  const auto* data = static_cast<const InAirTimeToTargetData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(InAirTimeToTargetNode)))
      InAirTimeToTargetNode(graph, data != nullptr ? data : &kNoRange);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kInAirTimeType(InAirTimeToTargetNode::kTypeName, &CreateInAirTimeNode,
                                       &CheckValueNodeRecord<InAirTimeToTargetData>);

}  // namespace

InAirTimeToTargetNode::InAirTimeToTargetNode(AnimGraph* graph, const InAirTimeToTargetData* data)
    : AnimValueNode(graph, 1, 1),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, kTypeName)) {}

void InAirTimeToTargetNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  // Only the flag needs a start value, since `time` is not read until the flag is set.
  AnimBlock<State>(ctx, blockIndex_)->computed = 0;
}

void InAirTimeToTargetNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

float InAirTimeToTargetNode::JumpTime(const AnimPlayerJumpState& s, const Vector3& offset,
                                      const InAirTimeToTargetData& data) {
  Matrix turn;
  // The offset is given relative to the player's heading, so it is turned before being added to
  // the world position.
  turn.FromEuler({0.0f, 0.0f, s.heading, 0});
  const Vector3 turned = TransformVector(offset, turn);
  const Vector3 d = {s.target.x - (s.position.x + turned.x), s.target.y - (s.position.y + turned.y),
                     s.target.z - (s.position.z + turned.z), 0.0f};
  const float run = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.y * s.velocity.y);
  const float across = std::sqrt(d.x * d.x + d.y * d.y);
  float time;
  // For a mainly horizontal jump, distance over ground speed decides: 600 units at 300 per second
  // take 2 seconds. The speed threshold also keeps the division away from zero.
  if (run > kLeastRunSpeed && std::fabs(d.z) < across) {
    time = across / run;
  } else if (s.gravity == 0.0f) {
    time = data.minimum;   // nothing pulls the jump down: no fall time to solve for
  } else {
    const float g = s.gravity;
    const float v = s.velocity.z;
    // Solves d.z = v*t + g*t*t/2, whose discriminant is v*v - e. With g -800, v 0 and d.z -100, e
    // is -160000, q is 400 and the time is 0.5.
    const float e = -2.0f * g * d.z;
    if (e > v * v) {
      // The target lies higher than the jump can rise, so no real root exists. The time to cover
      // that height from or to rest is used instead.
      time = -std::sqrt(e) / g;
    } else {
      const float q = std::sqrt(v * v - e);
      // A q below v means the target is passed on the way up, and the earlier root is taken: g
      // -800, v 500 and d.z 100 give 0.25, not 1. Otherwise the other root applies.
      time = q < v ? (q - v) / g : (-v - q) / g;
    }
  }
  // std::clamp requires ordered bounds; raising the upper one to at least the minimum keeps a
  // reversed range valid.
  return std::clamp(time, data.minimum, std::max(data.minimum, data.maximum));
}

TypedValue* InAirTimeToTargetNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  if (state->computed != 0) return AnswerFloat(out, state->time);
  AnimPlayerJumpState player;
  float time = 0.0f;   // no player record, or no target
  if (GetAnimPlayerJumps().Find(ctx->owner, &player) && player.hasTarget) {
    // Only the owning side computes and stores the time; elsewhere the stored value is used and
    // the offset input is not evaluated.
    if (player.ownedHere) {
      const Vector4 o = InputVector(ctx, kOffsetInput);
      time = JumpTime(player, {o.x, o.y, o.z, 0.0f}, *data_);
      GetAnimPlayerJumps().StoreInAirTime(ctx->owner, time);
    } else {
      time = player.storedInAirTime;
    }
  }
  // Set for the 0 answer too, so a target that appears later is not noticed until the next
  // activation.
  state->computed = 1;
  state->time = time;
  return AnswerFloat(out, time);
}

}  // namespace zyn
