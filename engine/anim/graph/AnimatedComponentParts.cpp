/*
 * Provides the fallback for the animated component services and the slot that hands it out, so
 * callers have an object to call from the start.
 */
#include "engine/anim/graph/AnimatedComponentParts.h"

namespace zyn {

namespace {

// Answers with null, empty or false results and ignores commands, except that FrameTime gives 1
// and LevelInputs sets both of its flags.
class LeastAnimatedComponentParts final : public AnimatedComponentParts {
 public:
  uint32_t Milliseconds() override { return 0; }
  float FrameTime() override { return 1.0f; }
  const AnimClip* GetClip(Instance*, uint16_t) override { return nullptr; }
  EventTrack GetClipEvents(Instance*, uint16_t) override { return {}; }
  void ApplyExtraTracks(Instance*, const AnimExtraTrackArea&, uint32_t, bool) override {}
  void MarkTransformsChanged(Instance*) override {}
  bool TestCondition(Instance*, int32_t) override { return false; }
  AnimLevelInputs LevelInputs(Instance*) override { return {true, true, 0.0f}; }
  Instance* FindSourceInstance(Instance*, uint32_t) override { return nullptr; }
  void RunAnimationEventScript(Instance*, int32_t) override {}
};

}  // namespace

ServiceSlot<AnimatedComponentParts>& AnimatedComponentPartsSlot() {
  // Declared before the slot that is built over it, so it is also destroyed after the slot.
  static LeastAnimatedComponentParts least;
  static ServiceSlot<AnimatedComponentParts> slot(least);
  return slot;
}

}  // namespace zyn
