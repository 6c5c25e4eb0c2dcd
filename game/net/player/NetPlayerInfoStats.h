#pragma once
// A player's match statistics dataset: the generated fields; the game's storage of
// noticeable actions over them joins it with the player-info class.

#include "game/net/generated/NetPlayerInfoStats_DDL.h"

namespace zyn {

class NetPlayerInfoStats : public Corvane::_DS_NetPlayerInfoStats {};

}  // namespace zyn
