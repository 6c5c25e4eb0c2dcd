#pragma once
// The short HUD name of an ammunition kind, by the name of its "Ammo" key, as pick-up notices
// and the weapon HUD show it. Online some kinds are named by the item the inventory holds.
//
//   const char* name = GetHudAmmoName("Grenade", online, held);   // "grenade_smoke"

#include <cstdint>

namespace zyn {

/// What the inventory holds that names an ammunition kind online.
struct HudAmmoHeldItems {
  static constexpr int32_t kNone = -1;
  int32_t throwableKind = kNone;        ///< the kind of the item of type 16
  bool throwableFiresFlares = false;    ///< that item's weapon fires "ShotgunShellSecondary"
  int32_t explosiveKind = kNone;        ///< the kind of the item of type 20
};

/// "" for a key the HUD has no name for.
const char* GetHudAmmoName(const char* ammoKey, bool online, const HudAmmoHeldItems& held);

}  // namespace zyn
