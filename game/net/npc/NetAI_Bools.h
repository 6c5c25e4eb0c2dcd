#pragma once
// A replicated NPC's dataset 9: the NPC's flags: debugging, hero attacks enabled, braced at its
// markup. An update that arrives on a duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_Bools : public NetAIDataSet<Corvane::_DS_NetAI_Bools, 9> {};

}  // namespace zyn
