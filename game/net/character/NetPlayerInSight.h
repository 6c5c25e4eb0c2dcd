#pragma once
// Which others a replicated player sees, as a bit set.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerInSight : public Corvane::_DS_NetPlayerInSight {};

}  // namespace zyn
