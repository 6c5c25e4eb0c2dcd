#pragma once
// Item types that code outside the inventory names: a slot's item type as the inventory data
// gives it.
//
//   if (inventory->GetSlotItemType(key) == zyn::kGrappleItemType) ...

#include <cstdint>

namespace zyn {

/// The grapple's item type: its instance answers for the player's hands.
inline constexpr int32_t kGrappleItemType = 5;

}  // namespace zyn
