#pragma once
// A value node over one input that several consumers may read: whichever consumer comes
// first activates the input, and each update serial's advance is passed on once. What it
// remembers lives in the instance's block.

#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

class AnimSharedInputNode : public AnimValueNode {
 public:
  AnimSharedInputNode(AnimGraph* graph, uint32_t outputCount, const char* blockName);

  /// Activates the input once.
  void Activate(AnimInstanceContext* ctx) override;
  /// Deactivates the input when it was activated and releases the block.
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Passed on only for an update serial other than the last one passed on.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;

 private:
  uint32_t blockIndex_;
};

}  // namespace zyn
