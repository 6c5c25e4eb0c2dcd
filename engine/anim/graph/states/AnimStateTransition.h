#pragma once
// A built transition of a state graph and the blend values a taken transition hands to
// the blender.

#include <cstdint>

namespace zyn {

class AnimStateGraph;
class AnimStateTransitionEventListener;
class IAnimGraphNode;
struct AnimTransitionData;

/// Blend values for the blender's StartBlend.
struct AnimBlendParams {
  uint8_t freeze;
  uint8_t startPose;
  float startTime;       // frames
  float duration;        // frames
  const uint8_t* curve;  // 20 samples, null for linear
  int32_t extra;         // the blender's root-motion mode
};

/// One transition: its state graph, the from- and to-state roots, its record and the
/// index of its per-instance block.
struct AnimStateTransition {
  AnimStateGraph* stateGraph;
  IAnimGraphNode* fromNode;
  IAnimGraphNode* toNode;
  IAnimGraphNode* finalNode;  // set when the transition is taken
  const AnimTransitionData* record;
  uint32_t blockIndex;
};

/// One instance's state of one transition (made on first use).
struct AnimTransitionInstance {
  const AnimBlendParams* pendingBlend;               // used once by the next taking
  AnimStateTransitionEventListener* listener;        // owned: the trigger event on the instance
  AnimStateTransitionEventListener* sourceListener;  // owned: on the source-override instance
  float randomThreshold;
  uint8_t thresholdDrawn;
};

}  // namespace zyn
