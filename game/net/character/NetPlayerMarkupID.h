#pragma once
// The markup a replicated player moves on: its id, its intro's handle and the place along it.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerMarkupID : public Corvane::_DS_NetPlayerMarkupID {};

}  // namespace zyn
