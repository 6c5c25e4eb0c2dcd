#pragma once
// A replicated NPC's dataset 17: the object the NPC uses. An update that arrives on a duplica is
// applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_UsableObject : public NetAIDataSet<Corvane::_DS_NetAI_UsableObject, 17> {};

}  // namespace zyn
