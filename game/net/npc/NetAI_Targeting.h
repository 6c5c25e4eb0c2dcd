#pragma once
// A replicated NPC's dataset 15: the NPC's current and best targets. An update that arrives on a
// duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_Targeting : public NetAIDataSet<Corvane::_DS_NetAI_Targeting, 15> {};

}  // namespace zyn
