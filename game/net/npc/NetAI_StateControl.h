#pragma once
// A replicated NPC's dataset: the NPC's state-control transitions. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_StateControl : public Corvane::_DS_NetAI_StateControl {};

}  // namespace zyn
