#pragma once
// A replicated NPC's dataset: the object the NPC uses. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_UsableObject : public Corvane::_DS_NetAI_UsableObject {};

}  // namespace zyn
