#pragma once
// At level start the local player takes the starting items of her inventory data (her
// ammunition), then picks up the weapons that lie at her feet: each is taken into her
// inventory and equipped in her hands; a grapple lying there goes into her inventory beside
// them, held by her but not in her hands. Log lines give what she now carries.
//
//   zyn::GivePlayerStartingItems();    // the level load, after the level start
//   zyn::TakeWeaponsAtPlayersFeet();
//   zyn::TakeGrappleAtPlayersFeet();

#include <cstdint>

namespace zyn {

class Instance;
class InventoryComponent;
class WeaponComponent;

/// How near (units, on the ground plane) a loose weapon must lie to be picked up.
inline constexpr float kPlayerPickUpReach = 2.0f;

/// Grants player 0 (with an inventory that knows her for a player; any other took them at its
/// birth) the starting items of its inventory data; answers the ammunition keys she then holds.
uint32_t GivePlayerStartingItems();

/// Takes every loose carriable weapon within reach of player 0 (with an inventory) into her
/// inventory and hands; answers how many were taken.
uint32_t TakeWeaponsAtPlayersFeet();

/// Takes the first loose grapple within reach of player 0 (with an inventory) into her
/// inventory, as its holder; answers whether one was taken.
bool TakeGrappleAtPlayersFeet();

/// Takes a loose weapon into the player's inventory and equips it in her hands (its slot the
/// current one); false (logged) when the inventory does not make her its holder.
bool TakeWeaponIntoHands(Instance& player, InventoryComponent& inventory, WeaponComponent& weapon);

/// Makes the player the holder of a loose gear item and takes it into her inventory, with the
/// records a player's item gets (a grapple's own record and rope).
void TakeGearItem(Instance& player, InventoryComponent& inventory, Instance& item);

}  // namespace zyn
