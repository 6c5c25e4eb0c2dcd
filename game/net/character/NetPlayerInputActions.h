#pragma once
// A replicated player's input actions: each action's state, analog value and direction.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerInputActions : public Corvane::_DS_NetPlayerInputActions {};

}  // namespace zyn
