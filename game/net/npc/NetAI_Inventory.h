#pragma once
// A replicated NPC's dataset 11: the NPC's equipped weapons and the weapon it holds. An update
// that arrives on a duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_Inventory : public NetAIDataSet<Corvane::_DS_NetAI_Inventory, 11> {};

}  // namespace zyn
