#pragma once
// A replicated NPC's dataset 10: the speed the NPC wants to move at. An update that arrives on a
// duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_DesiredMoveSpeed : public NetAIDataSet<Corvane::_DS_NetAI_DesiredMoveSpeed, 10> {};

}  // namespace zyn
