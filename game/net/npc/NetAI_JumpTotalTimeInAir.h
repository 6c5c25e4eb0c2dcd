#pragma once
// A replicated NPC's dataset: how long the NPC's current jump keeps it in the air. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_JumpTotalTimeInAir : public Corvane::_DS_NetAI_JumpTotalTimeInAir {};

}  // namespace zyn
