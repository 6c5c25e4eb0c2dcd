#pragma once
// "OldAnimationSystem" (a game node type): runs the owner's layered keyframe player inside a
// graph. Activation gives the owner a player when it has none; an advance with weight updates
// it once per game-clock tick (with its layers' programs); evaluation adds the player's pose,
// with layer 0's root motion, to the node's pose slot.
//
//   no inputs; output 0: the pose

#include <cstdint>

#include "engine/anim/graph/AnimPipelineNode.h"

namespace zyn {

class OldAnimationSystemNode final : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "OldAnimationSystem";

  struct State {
    uint32_t lastClock;
  };

  explicit OldAnimationSystemNode(AnimGraph* graph);
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

 private:
  uint32_t blockIndex_;
};

}  // namespace zyn
