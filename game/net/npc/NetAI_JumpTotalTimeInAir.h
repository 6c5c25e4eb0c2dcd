#pragma once
// A replicated NPC's dataset 12: how long the NPC's current jump keeps it in the air. An update
// that arrives on a duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_JumpTotalTimeInAir : public NetAIDataSet<Corvane::_DS_NetAI_JumpTotalTimeInAir, 12> {};

}  // namespace zyn
