#pragma once
// What a player's injury asks of the HUD above it: the weapon panel of the player (named by
// her intro unique id) flashed, or shown. The least HUD shows nothing.
//
//   zyn::GetPlayerInjuryHud().FlashWeaponPanel(instance.uniqueId);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerInjuryHud {
 public:
  virtual ~PlayerInjuryHud() = default;
  /// Flashes the player's weapon panel.
  virtual void FlashWeaponPanel(uint32_t introUniqueId) = 0;
  /// Shows the player's weapon panel (with its ammunition count when asked).
  virtual void ShowWeaponPanel(uint32_t introUniqueId, bool showAmmunition) = 0;
};

class LeastPlayerInjuryHud final : public PlayerInjuryHud {
 public:
  void FlashWeaponPanel(uint32_t) override {}
  void ShowWeaponPanel(uint32_t, bool) override {}
};

ServiceSlot<PlayerInjuryHud>& PlayerInjuryHudSlot();
inline PlayerInjuryHud& GetPlayerInjuryHud() { return PlayerInjuryHudSlot().Get(); }

}  // namespace zyn
