#pragma once
// "RandomValue" (a game node type): draws a number when it is activated and answers it until
// the next activation: a whole number in [minimum, maximum] or a float between them.
//
//   inputs: 0 minimum, 1 maximum, 2 whole numbers (truth); output 0: the value (float)

#include <cstdint>

#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

class RandomValueNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "RandomValue";

  struct State {
    uint32_t lastClock;
    float value;
  };

  explicit RandomValueNode(AnimGraph* graph);
  /// Activates the inputs and draws the value from the shared gameplay generator.
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Records the clock (at a weight of at least 0.00001) after the inputs advance.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// The draw: whole numbers lo + (next high word mod (hi - lo + 1)) with lo, hi the truncated
  /// ends, the minimum when that count is below 1; else a float in [minimum, maximum].
  static float Draw(float minimum, float maximum, bool whole);

 private:
  uint32_t blockIndex_;
};

}  // namespace zyn
