#pragma once
// Two values a replicated player's animation graph runs on.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerAnimGraphRTValues : public Corvane::_DS_NetPlayerAnimGraphRTValues {};

}  // namespace zyn
