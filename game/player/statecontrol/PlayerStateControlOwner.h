#pragma once
// The owner side the state controls use by default: a player's four controllers come from her
// PlayerStateControl, her input heading from her stick and her animation layers from her
// layered player; any other owner, and everything the player's parts do not answer yet (graph,
// health, object-data values, weapon limits, headings, target markup), reads as absent.
//
//   zyn::StateControl* first = zyn::GetStateControlOwner().Controller(*instance, 0);

#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

class PlayerStateControlOwner final : public StateControlOwner {
 public:
  /// Layer `index` of the owner's layered player; null without one.
  StateAnimLayer* Layer(Instance& owner, uint32_t index) override;
  bool HasAnimGraph(Instance&) override { return false; }
  bool PostGraphEvent(Instance&, EventId) override { return false; }
  void SetAnimGoal(Instance&, GoalSlot, uint32_t) override {}
  StateHealth* Health(Instance&) override { return nullptr; }
  const StateControlScriptValue* DataValue(Instance&, int32_t) override { return nullptr; }
  bool WeaponHeadingLimits(Instance&, float[5]) override { return false; }
  /// Controller `n` of the owner's player; null for an owner that is no player.
  StateControl* Controller(Instance& owner, uint32_t n) override;
  /// Her stick's heading against her facing, in (-pi, pi]; false for an owner that is no player.
  bool InputHeading(Instance& owner, float& heading) override;
  bool TargetHeading(Instance&, float&) override { return false; }
  int32_t TargetMarkupType(Instance&) override { return -1; }
};

}  // namespace zyn
