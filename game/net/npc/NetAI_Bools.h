#pragma once
// A replicated NPC's dataset: the NPC's flags: debugging, hero attacks enabled, braced at its markup. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_Bools : public Corvane::_DS_NetAI_Bools {};

}  // namespace zyn
