/*
 * Holds the slot for the weapon charge service and settles which charge time applies.
 */
#include "game/ui/hud/HudWeaponCharge.h"

namespace zyn {

namespace {

constexpr float kDefaultChargeSeconds = 0.5f;

}  // namespace

ServiceSlot<HudWeaponCharge>& HudWeaponChargeSlot() {
  static LeastHudWeaponCharge least;
  static ServiceSlot<HudWeaponCharge> slot(least);
  return slot;
}

float ResolveChargeSeconds(float playerSeconds, float weaponSeconds) {
  // Settings of 0 and 1.2 give 1.2, and two zeros give 0.5.
  if (playerSeconds > 0.0f) return playerSeconds;
  return weaponSeconds > 0.0f ? weaponSeconds : kDefaultChargeSeconds;
}

}  // namespace zyn
