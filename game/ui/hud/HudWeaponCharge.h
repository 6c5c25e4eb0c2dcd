#pragma once
// What the reticle reads of a charging weapon (a bow being drawn): how long its fire has been
// held since the last fire start, whether it is being drawn, the charge time and the overcharge
// curve of its data, and the player's own charge and overcharge time settings. Until the weapon
// and player code answer them the least one holds no fire and gives no times, so the reticle
// never charges.
//
//   const uint32_t held = zyn::GetHudWeaponCharge().HeldMs(*weapon);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;
class WeaponComponent;

class HudWeaponCharge {
 public:
  virtual ~HudWeaponCharge() = default;
  /// Milliseconds since the weapon's last fire start; 0 while none is held.
  virtual uint32_t HeldMs(const WeaponComponent& weapon) = 0;
  /// True while the weapon is being drawn.
  virtual bool IsCharging(const WeaponComponent& weapon) = 0;
  /// The weapon data's charge time in seconds (0: none).
  virtual float ChargeSeconds(const WeaponComponent& weapon) = 0;
  /// The weapon data's overcharge curve at a ratio of 0-1.
  virtual float OverchargeCurve(const WeaponComponent& weapon, float ratio) = 0;
  /// The player's charge and overcharge time settings in seconds (0: none).
  virtual float PlayerChargeSeconds(const Player& player) = 0;
  virtual float PlayerOverchargeSeconds(const Player& player) = 0;
};

class LeastHudWeaponCharge final : public HudWeaponCharge {
 public:
  uint32_t HeldMs(const WeaponComponent&) override { return 0; }
  bool IsCharging(const WeaponComponent&) override { return false; }
  float ChargeSeconds(const WeaponComponent&) override { return 0.0f; }
  float OverchargeCurve(const WeaponComponent&, float) override { return 1.0f; }
  float PlayerChargeSeconds(const Player&) override { return 0.0f; }
  float PlayerOverchargeSeconds(const Player&) override { return 0.0f; }
};

ServiceSlot<HudWeaponCharge>& HudWeaponChargeSlot();
inline HudWeaponCharge& GetHudWeaponCharge() { return HudWeaponChargeSlot().Get(); }

/// The charge time a held shot needs: the player's setting when above 0, else the weapon's,
/// else half a second.
float ResolveChargeSeconds(float playerSeconds, float weaponSeconds);

}  // namespace zyn
