#pragma once
// "PreviousPose": outputs the instance's pose of the previous frame, made back from the bone
// matrices the component built then (captured at activation, or at each evaluation).

#include "engine/anim/nodes/poses/AnimPoseInputNode.h"
#include "engine/anim/nodes/poses/AnimPoseModifierData.h"

namespace zyn {

class AnimPreviousPoseNode final : public AnimPoseInputNode {
 public:
  static constexpr const char* kTypeName = "PreviousPose";
  AnimPreviousPoseNode(AnimGraph* graph, const PreviousPoseData* data);

  /// Takes the state; captures now with the capture-at-activation flag.
  void Activate(AnimInstanceContext* ctx) override;
  /// Gives the pose buffer back and releases the state.
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Captures (without the flag), then adds the captured pose with the record's ranges and weight.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

 private:
  void Capture(AnimInstanceContext* ctx) const;

  const PreviousPoseData* data_;
  uint32_t blockIndex_;
};

}  // namespace zyn
