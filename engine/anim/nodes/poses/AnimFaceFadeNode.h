#pragma once
// "FaceFade": passes its pose (input 0) through and fades the component's face-animation
// layer in and out over it as face animations start and stop; input 1 is a value evaluated
// each time (its result unused). The layer's weight and fade mode live in the instance's block.

#include "engine/anim/graph/AnimPipelineNode.h"

namespace zyn {

struct FaceFadeData {
  float fadeFrames;  // frame-time units; 0 or less: the layer is always at full weight
};
static_assert(sizeof(FaceFadeData) == 4);

class AnimFaceFadeNode final : public AnimPipelineNode {
 public:
  static constexpr const char* kTypeName = "FaceFade";
  /// Fade modes.
  enum Mode : int32_t { kSteady = 0, kFadingIn = 1, kFadingOut = 2 };
  struct State {
    float weight;
    int32_t mode;
    uint8_t wasPlaying;
  };

  AnimFaceFadeNode(AnimGraph* graph, const FaceFadeData* data);
  /// The input's pose, then the face layer at the record's weight x the layer's.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

 private:
  const FaceFadeData* data_;
  uint32_t blockIndex_;
};

}  // namespace zyn
