#pragma once
// The companion the inventory's category-15 item owns: one instance in the whole game, born
// from the object the item's definition names, attached under the holder. Switching it on
// births it (or finds it alive) and hands it to the holder; switching it off drops it.
//
//   zyn::SetCategory15Companion(*inventory, zyn::kCompanionToggle);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class InventoryComponent;

/// The item category that owns the companion.
inline constexpr int32_t kCompanionCategory = 15;
/// Modes: drop the live companion, bring it (born when it is not alive), or the other of the two.
inline constexpr uint32_t kCompanionOff = 0;
inline constexpr uint32_t kCompanionOn = 1;
inline constexpr uint32_t kCompanionToggle = 2;

/// Switches the companion by the mode; nothing when the inventory holds no item of the
/// category. Mode 1 with no live companion births one of the definition's companion object
/// (a composite answers with its first section) and sends it "evObjectPickup" with the holder;
/// mode 0 sends a live companion "evObjectDrop" and keeps its handle.
void SetCategory15Companion(InventoryComponent& inventory, uint32_t mode);

/// The single companion's handle ({0, 0}: none born yet).
InstanceHandle& CompanionHandle();

}  // namespace zyn
