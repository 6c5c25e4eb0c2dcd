#pragma once
// Whether enemies are near a replicated player.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerCombatStatus : public Corvane::_DS_NetPlayerCombatStatus {};

}  // namespace zyn
