#pragma once
// A replicated NPC's dataset: the NPC's inventory state and equipped weapons. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_Inventory : public Corvane::_DS_NetAI_Inventory {};

}  // namespace zyn
