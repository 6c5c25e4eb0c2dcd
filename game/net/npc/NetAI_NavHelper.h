#pragma once
// A replicated NPC's dataset 13: the NPC's navigation helper: its subtype, orientation mode and
// ranged attack direction. An update that arrives on a duplica is applied to the NPC.

#include "game/net/generated/NetAI_DDL.h"
#include "game/net/npc/NetAIDataSet.h"

namespace zyn {

class NetAI_NavHelper : public NetAIDataSet<Corvane::_DS_NetAI_NavHelper, 13> {};

}  // namespace zyn
