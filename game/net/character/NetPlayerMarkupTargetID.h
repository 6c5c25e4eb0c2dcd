#pragma once
// The markup a replicated player moves to, with the outcome, tags and the time to reach it.
// The game's hook that applies a received update to the player joins it with the
// replicated players.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerMarkupTargetID : public Corvane::_DS_NetPlayerMarkupTargetID {};

}  // namespace zyn
