#pragma once
// The animation graph's truth variables of what the player holds: a portable in either hand,
// a ranged weapon, an item in the right or the left hand, and her torch (held, lit, dry).
//
//   ref.BindBoolGetter(&zyn::InventoryFlagGetter, context);   // context: PlayerVariableContext*

#include <cstdint>

namespace zyn {

/// The truth of the variable the context names, read from her inventory: 0 for any other name,
/// a player without inventory, or an item without the component the test needs.
uint32_t InventoryFlagGetter(void* context);

}  // namespace zyn
