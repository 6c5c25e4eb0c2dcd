#pragma once
// The markup a replicated player may jump to.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerPotentialJumpTargetID : public Corvane::_DS_NetPlayerPotentialJumpTargetID {};

}  // namespace zyn
