#pragma once
// "DampenScalar" (a game node type): follows its target value smoothly over game time, by a
// damping base per 30 Hz frame and at most a maximum speed per frame; optionally on a
// wrap-around range (angles), where it always takes the short way round.
//
//   inputs: 0 target, 1 maximum speed per frame (unlinked: no limit), 2 damping base (unlinked: 0)
//   output 0: the smoothed value (float)

#include <cstdint>

#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

/// The node's record.
struct DampenScalarData {
  uint8_t wrap;     // nonzero: values live on [minimum, maximum] with its ends joined
  uint8_t unread[3];
  float minimum;
  float maximum;
};
static_assert(sizeof(DampenScalarData) == 12);

class DampenScalarNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "DampenScalar";

  struct State {
    uint32_t lastClock;
    float output;
    float smoothedTarget;
  };

  DampenScalarNode(AnimGraph* graph, const DampenScalarData* data);
  /// Activates the inputs; output and smoothed target start at the target.
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Output 0: moved toward the target by the game time since the last answer.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// One step of the smoothing (the clock's part done): returns the new output.
  static float Step(const DampenScalarData& data, State* state, float target, float maxSpeed, float base, float frames);

 private:
  const DampenScalarData* data_;
  uint32_t blockIndex_;
};

}  // namespace zyn
