#pragma once
// What her weapon states tell the HUD above the player: the three values it shows for her
// weapon (the menu manager's player HUD values, keyed by her instance's intro). The HUD
// installs the real one; the least one shows nothing.
//
//   zyn::GetPlayerWeaponHud().SetPlayerHudValues(*owner, hudValue, ready ? 1 : 0, 0);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerWeaponHud {
 public:
  virtual ~PlayerWeaponHud() = default;
  /// The HUD values of the player instance.
  virtual void SetPlayerHudValues(Instance& player, int32_t a, int32_t b, int32_t c) = 0;
};

class LeastPlayerWeaponHud final : public PlayerWeaponHud {
 public:
  void SetPlayerHudValues(Instance&, int32_t, int32_t, int32_t) override {}
};

ServiceSlot<PlayerWeaponHud>& PlayerWeaponHudSlot();
inline PlayerWeaponHud& GetPlayerWeaponHud() { return PlayerWeaponHudSlot().Get(); }

}  // namespace zyn
