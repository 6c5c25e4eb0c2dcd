#pragma once
// A replicated player's traits (a persistent and a transient set) and whether one was added.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerTraits : public Corvane::_DS_NetPlayerTraits {};

}  // namespace zyn
