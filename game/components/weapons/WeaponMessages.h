#pragma once
// The weapon instance's messages that the holder-side handlers leave (show, hide, use, forward,
// marker, game-flag bits, group-9 collision, detach, place, stow, remove, top-up, body wake and
// pushes), and the ids they come with (the body wake is the projectiles' kMsgBodyWake, the
// push the physics' kPhysicsPushMessage).
// Ids the handler does not know are left to the instance's default handling.
//
//   zyn::HandleWeaponMessage(*bow, zyn::kMsgUseItem, &request);   // fires through UseRequest

#include <cstdint>

#include "game/components/inventory/InventoryComponent.h"  // kMsgShowItem, kMsgHideItem, kMsgUseItem, kMsgTopUpClip

namespace zyn {

class Instance;

inline constexpr uint32_t kMsgUseSecondary = 0xEC69BD89;
inline constexpr uint32_t kMsgRestoreCollision = 0x21C9244D;
inline constexpr uint32_t kMsgForwardToHolder = 0x27F1594E;
inline constexpr uint32_t kMsgSetAttachmentPoint = 0x42DC5DF4;
inline constexpr uint32_t kMsgSetGameFlagBit = 0x51C2663C;
inline constexpr uint32_t kMsgClearGameFlagBit = 0x45B2C662;
inline constexpr uint32_t kMsgDetachWeapon = 0x4ECC48AE;
inline constexpr uint32_t kMsgAddOffset = 0x5B564205;
inline constexpr uint32_t kMsgSetPosition = 0x68C4FD5D;
inline constexpr uint32_t kMsgSetRotation = 0x75CC6209;
inline constexpr uint32_t kMsgStowWeapon = 0xD58387D1;
inline constexpr uint32_t kMsgReturnOrRemove = 0xE13D7A63;
inline constexpr uint32_t kMsgRemoveItem = 0x31F9CD4D;
/// Game-flag bits the set and clear messages may change (0 to 6).
inline constexpr uint32_t kWeaponGameFlagBits = 7;
/// The ammunition kind of the secondary use.
inline constexpr int32_t kSecondaryAmmoKind = 3;

/// Handles a weapon message the holder-side handlers left; nothing for a weapon without its
/// component or an id it does not know.
void HandleWeaponMessage(Instance& weapon, uint32_t messageId, const void* data);

}  // namespace zyn
