#pragma once
// A replicated player's state-control transitions (a primary and a secondary set).
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerStateControl : public Corvane::_DS_NetPlayerStateControl {};

}  // namespace zyn
