#pragma once
// A replicated NPC's dataset: the speed the NPC wants to move at. The game's hook that
// applies a received update to the NPC joins it with the replicated objects.

#include "game/net/generated/NetAI_DDL.h"

namespace zyn {

class NetAI_DesiredMoveSpeed : public Corvane::_DS_NetAI_DesiredMoveSpeed {};

}  // namespace zyn
