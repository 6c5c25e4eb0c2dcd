#pragma once
// A replicated NPC's dataset 14: the state-control transitions the NPC took in a frame. An update
// that arrives on a duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_StateControl : public NetAIDataSet<Corvane::_DS_NetAI_StateControl, 14> {};

}  // namespace zyn
