#pragma once
// The world unit a replicated player stands in.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerCurrentUnit : public Corvane::_DS_NetPlayerCurrentUnit {};

}  // namespace zyn
