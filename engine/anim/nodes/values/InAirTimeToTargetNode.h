#pragma once
// "InAirTimeToTarget" (a game node type): how long the owner's jump takes to reach its current
// target, computed once per activation from the player record's motion and gravity (on the
// peer that owns the player; other peers take the time the owner stored).
//
//   input 0: offset from the player to the jumping point (vector, turned by the heading)
//   output 0: the time (float), clamped to the record's [minimum, maximum]

#include <cstdint>

#include "engine/anim/nodes/bones/AnimPlayerJumps.h"
#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

struct InAirTimeToTargetData {
  float minimum;
  float maximum;
};
static_assert(sizeof(InAirTimeToTargetData) == 8);

class InAirTimeToTargetNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "InAirTimeToTarget";

  struct State {
    uint8_t computed;
    float time;
  };

  InAirTimeToTargetNode(AnimGraph* graph, const InAirTimeToTargetData* data);
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// The time of a jump (unclamped when there is no gravity to fall by: the minimum then).
  static float JumpTime(const AnimPlayerJumpState& state, const Vector3& offset, const InAirTimeToTargetData& data);

 private:
  const InAirTimeToTargetData* data_;
  uint32_t blockIndex_;
};

}  // namespace zyn
