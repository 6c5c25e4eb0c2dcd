#pragma once
// A replicated NPC's dataset: the NPC's navigation helper: its subtype, orientation mode and ranged attack direction. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_NavHelper : public Corvane::_DS_NetAI_NavHelper {};

}  // namespace zyn
