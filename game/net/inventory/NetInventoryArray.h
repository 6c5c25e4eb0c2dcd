#pragma once
// The carried items of an inventory: the generated fields; the game's hook that applies a received
// update to the inventory's component joins it with the game's inventory.

#include "game/net/generated/NetInventory_DDL.h"

namespace zyn {

class NetInventoryArray : public Corvane::_DS_NetInventoryArray {};

}  // namespace zyn
