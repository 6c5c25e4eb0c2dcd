#pragma once
// A replicated NPC's dataset 16: the NPC's turn angle, in 2-degree steps. An update that arrives
// on a duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_TurnAngle : public NetAIDataSet<Corvane::_DS_NetAI_TurnAngle, 16> {};

}  // namespace zyn
