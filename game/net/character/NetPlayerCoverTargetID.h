#pragma once
// The cover markup a replicated player moves to.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerCoverTargetID : public Corvane::_DS_NetPlayerCoverTargetID {};

}  // namespace zyn
