#pragma once
// What a player's states change in the input layer above the player: the angle parameter and
// enabled byte of her device's actions, the analog parameter of its axes, and the states of
// the input action types. The least input layer keeps nothing.
//
//   zyn::GetPlayerInputControls().SetActionTypeState(type, -1);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerInputControls {
 public:
  virtual ~PlayerInputControls() = default;
  /// The float parameter of one action record of a device (radians for the stick actions).
  virtual void SetActionAngle(int32_t device, int32_t action, float angle) = 0;
  virtual void SetActionEnabled(int32_t device, int32_t action, bool enabled) = 0;
  /// The analog parameter of one axis of a device.
  virtual void SetAxisAnalogParameter(int32_t device, int32_t axis, float value) = 0;
  /// Every action type back to its reset state.
  virtual void ResetActionTypeStates() = 0;
  virtual void SetActionTypeState(int32_t type, int32_t state) = 0;
};

class LeastPlayerInputControls final : public PlayerInputControls {
 public:
  void SetActionAngle(int32_t, int32_t, float) override {}
  void SetActionEnabled(int32_t, int32_t, bool) override {}
  void SetAxisAnalogParameter(int32_t, int32_t, float) override {}
  void ResetActionTypeStates() override {}
  void SetActionTypeState(int32_t, int32_t) override {}
};

ServiceSlot<PlayerInputControls>& PlayerInputControlsSlot();
inline PlayerInputControls& GetPlayerInputControls() { return PlayerInputControlsSlot().Get(); }

}  // namespace zyn
