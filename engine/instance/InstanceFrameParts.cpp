#include "engine/instance/InstanceFrameParts.h"

#include <limits>

#include "engine/instance/FrameTimeScale.h"

namespace zyn {

namespace {

class LeastInstanceFrameParts final : public InstanceFrameParts {
 public:
  uint32_t Features() override { return 0; }
  int32_t GameMode() override { return 0; }
  bool IsWorldFrozen() override { return false; }
  // The scale the shell last set: the pass sets it again unchanged.
  float FrameScale() override { return GetFrameTimeScale().Get(); }
  // lowest() is the most negative finite float, so no finite height lies below it; min() would be
  // a tiny positive number and put everything at or under zero below the floor.
  float LevelMinimumHeight() override { return std::numeric_limits<float>::lowest(); }
  bool IsOnline() override { return false; }
  // False leaves the scale argument unwritten, so the caller's own value stands.
  bool FindSlowedScale(Instance&, float&) override { return false; }
  bool DrawsNearOnly(Instance&) override { return false; }
  void UpdateNpc(Instance&, TransformComponent*) override {}
  void UpdateModifiable(Instance&, void*) override {}
  void RunPlayerCinematicStep(Instance&) override {}
  void UpdateUberAnimation(Instance&, float, void*) override {}
  bool IsAnimationJobInFlight(Instance&) override { return false; }
  void FlushAnimation() override {}
  void SaveDespawnedState(Instance&, uint16_t) override {}
};

}  // namespace

ServiceSlot<InstanceFrameParts>& InstanceFramePartsSlot() {
  // Declared before the slot that is built on it, so it is constructed first and destroyed last.
  static LeastInstanceFrameParts least;
  static ServiceSlot<InstanceFrameParts> slot(least);
  return slot;
}

}  // namespace zyn
