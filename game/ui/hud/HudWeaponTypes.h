#pragma once
// The weapon HUD's names of the weapon in hand, by the item kind its inventory holds: the
// "WeaponType" name key the aim code compares from frame to frame, and the reticle type the
// weapon's fire prompt shows. The mounted weapon is the "Turret".
//
//   record.weaponType = zyn::HudWeaponTypeOfItemKind(inventory->GetEquippedWeaponItemType());

#include <cstdint>

namespace zyn {

/// The name key of no weapon type.
inline constexpr uint32_t kNoHudWeaponType = 0;

/// The "WeaponType" name key of an item kind: 14 "Bow", 0 "Shotgun", 1 "Machinegun", 2
/// "Pistol", 20 "Explosives", 16 "GrenadeLauncher", 21 "MultiplayerPower"; kNoHudWeaponType otherwise.
uint32_t HudWeaponTypeOfItemKind(int32_t itemKind);
/// The key of the mounted weapon ("Turret").
uint32_t HudTurretWeaponType();
/// The key of thrown explosives ("Explosives"), which have no fire prompt.
uint32_t HudExplosivesWeaponType();
/// The reticle type of the fire prompt of a weapon of the item kind ("bow", "shotgun",
/// "machinegun", "handgun"); null for a kind whose weapon has no fire prompt.
const char* HudFirePromptOfItemKind(int32_t itemKind);

}  // namespace zyn
